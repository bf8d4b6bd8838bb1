#include "ui/inspector/SavePanel.h"

#include "model/PanelFolders.h"
#include "support/TestSupport.h"
#include "ui/theme/FilePanels.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <pwd.h>
#include <unistd.h>

using namespace vt;

namespace {

// Runs the save panel and answers it, once it is up, with `answer`.
std::optional<std::filesystem::path> answered(const QString& name, const QString& filter,
                                              std::function<void(QFileDialog&)> answer)
{
    std::function<void()> whenShown = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return QTimer::singleShot(10, whenShown);
        answer(*dialog);
    };
    QTimer::singleShot(0, whenShown);
    return ui::savePanel(name, filter);
}

}  // namespace

TEST(SavePanel, ChosenFileKeepsTheAllowedTypeAndCancelGivesNone)
{
    test::TempDir dir;
    test::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    struct Case {
        const char* typed;  // absent: the panel is cancelled
        const char* suggested;
        const char* extension;
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {"Trip", "Trip-captioned.mp4", "mp4", "Trip.mp4"},
        {"Trip-audio", "Trip-audio.m4a", "m4a", "Trip-audio.m4a"},
        {"Trip.mp4", "Trip-captioned.mp4", "mp4", "Trip.mp4"},
        {nullptr, "Trip.vtt", "vtt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        auto chosen = answered(c.suggested, ui::typeFilterFor(c.extension), [&](QFileDialog& dialog) {
            if (!c.typed) return dialog.reject();
            dialog.selectFile(QString::fromStdString((dir / c.typed).string()));
            static_cast<QDialog&>(dialog).accept();  // public there, and reaches the panel's own
        });
        if (c.expected)
            EXPECT_EQ(chosen, dir / *c.expected);
        else
            EXPECT_FALSE(chosen);
    }
}

// A save panel starts in the user's folder for its kind of file (Videos for
// the video and the texts beside it, Music, Pictures), then where a file of
// that kind was last saved.
TEST(SavePanel, StartsWhereFilesOfItsKindGo)
{
    test::TempDir dir;
    test::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    const auto videos = dir / "Videos", music = dir / "Music", pictures = dir / "Pictures", elsewhere = dir / "Elsewhere";
    for (const auto& folder : {videos, music, pictures, elsewhere}) std::filesystem::create_directories(folder);
    test::writeUserFolders(dir / "config", "XDG_VIDEOS_DIR=\"" + videos.string() + "\"\nXDG_MUSIC_DIR=\"" + music.string() +
                                               "\"\nXDG_PICTURES_DIR=\"" + pictures.string() + "\"\n");
    const auto startsIn = [](const char* name, const char* extension, const QString& pick = {}) {
        return test::answerFilePanel([&] { ui::savePanel(name, ui::typeFilterFor(extension)); }, pick);
    };

    EXPECT_EQ(startsIn("Trip-captioned.mp4", "mp4"), videos.string());
    EXPECT_EQ(startsIn("Trip.srt", "srt"), videos.string());
    EXPECT_EQ(startsIn("Trip-audio.m4a", "m4a"), music.string());
    EXPECT_EQ(startsIn("Trip.png", "png", QString::fromStdString((elsewhere / "Trip.png").string())), pictures.string());
    EXPECT_EQ(startsIn("Trip.png", "png"), pictures.string()) << "a place chosen is kept only once written to";
    PanelFolders::rememberSaved(elsewhere / "Trip.png", "png");
    EXPECT_EQ(startsIn("Trip.png", "png"), elsewhere.string()) << "where the last picture went";
    EXPECT_EQ(startsIn("Trip-captioned.mp4", "mp4"), videos.string()) << "each kind keeps its own folder";
}

// A name typed in the field is the one saved, also when the folder holds a
// file of the suggested name, which the panel's list selects on its own.
TEST(SavePanel, GivesTheNameTypedOverTheSuggestionTheListSelected)
{
    test::TempDir dir;
    test::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    const auto videos = dir / "Videos", elsewhere = dir / "Elsewhere";
    for (const auto& folder : {videos, elsewhere}) std::filesystem::create_directories(folder);
    test::writeFile(videos / "Trip.srt", "kept");
    test::writeUserFolders(dir / "config", "XDG_VIDEOS_DIR=\"" + videos.string() + "\"\n");
    std::optional<std::filesystem::path> chosen;
    const QString typed = QString::fromStdString((elsewhere / "Trip.srt").string());
    EXPECT_EQ(test::answerFilePanel([&] { chosen = ui::savePanel("Trip.srt", ui::typeFilterFor("srt")); }, typed), videos.string());
    EXPECT_EQ(chosen, elsewhere / "Trip.srt");
}

// Qt's own dialog reads quotes in the name field as a list of names; a save
// panel gives back the one name as it stands, suggested or typed.
TEST(SavePanel, NamesWithQuotesComeBackWhole)
{
    test::TempDir dir;
    test::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    test::ScopedEnv home{"HOME", (dir / "home").string()};
    std::filesystem::create_directories(dir / "home");
    test::writeUserFolders(dir / "config", "XDG_VIDEOS_DIR=\"" + dir.path().string() + "\"\n");
    // A name beginning "~user/" stands for that user's home folder, as the system's accounts say.
    const passwd* me = getpwuid(getuid());
    ASSERT_TRUE(me);
    const std::string user = me->pw_name, userHome = me->pw_dir;
    struct Case {
        const char* name;
        const char* suggested;
        std::optional<std::string> typed;  // absent: the suggestion is accepted as it stands
        std::string expected;              // below the panel's folder, unless absolute
    };
    const Case cases[] = {
        {"suggested", "My \"quoted\" clip-captioned.mp4", std::nullopt, "My \"quoted\" clip-captioned.mp4"},
        {"typed", "Trip-captioned.mp4", "clip \"q\" 'x' 日本.mp4", "clip \"q\" 'x' 日本.mp4"},
        {"typed without the extension", "Trip-captioned.mp4", "\"q\"", "\"q\".mp4"},
        {"subtitles", "My \"quoted\" clip.srt", std::nullopt, "My \"quoted\" clip.srt"},
        // "~/" stands for the home folder, with quotes or without.
        {"typed from home", "Trip.srt", "~/tilde \"q\".srt", "home/tilde \"q\".srt"},
        {"typed from home without quotes", "Trip.srt", "~/tilde.srt", "home/tilde.srt"},
        {"typed from a user's home", "Trip.srt", "~" + user + "/tilde \"q\".srt", userHome + "/tilde \"q\".srt"},
        // A user the system does not know, or a "~" further in, is no home
        // folder: the name stays in the panel's folder, quoted or not.
        {"typed from an unknown user's home", "Trip.srt", "~vt-no-such-user/tilde \"q\".srt", "~vt-no-such-user/tilde \"q\".srt"},
        {"typed from an unknown user's home without quotes", "Trip.srt", "~vt-no-such-user/tilde.srt", "~vt-no-such-user/tilde.srt"},
        {"typed with ~ further in", "Trip.srt", "a~/tilde \"q\".srt", "a~/tilde \"q\".srt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chosen = answered(QString::fromUtf8(c.suggested), ui::typeFilterFor(QFileInfo(QString::fromUtf8(c.suggested)).suffix()),
                               [&](QFileDialog& dialog) {
                                   if (c.typed)
                                       dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(*c.typed));
                                   static_cast<QDialog&>(dialog).accept();
                               });
        EXPECT_EQ(chosen, dir / c.expected);
    }
    // A folder's name with quotes opens the folder; the name typed next is saved in it.
    std::filesystem::create_directories(dir / "In \"quotes\"");
    auto chosen = answered("Trip-captioned.mp4", ui::typeFilterFor("mp4"), [&](QFileDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        for (const char* typed : {"In \"quotes\"", "a.b \"c\""}) {
            field->setText(QString::fromUtf8(typed));
            static_cast<QDialog&>(dialog).accept();
        }
    });
    EXPECT_EQ(chosen, dir / "In \"quotes\"" / "a.b \"c\"");
}
