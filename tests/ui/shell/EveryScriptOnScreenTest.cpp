// Japanese, Korean and Chinese on the real window: the transcript's words,
// the caption over the preview and the exported file's name in the Export
// panel are drawn with their own letters, never as empty boxes. With
// VT_WINDOW_SHOTS set, the window is saved for each language.

#include "ShellRig.h"
#include "TextFit.h"

#include "app/AppSettings.h"
#include "captions/presets/StylePresets.h"
#include "export/ExportAction.h"
#include "support/TimedWords.h"
#include "support/Waits.h"

#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

using test::Shell;

struct Language {
    const char* code;
    std::vector<const char*> words;
    const char* fileName;
};

// A project spoken in `language` over a plain clip, a word every half second.
Project spokenIn(const Language& language, const test::TempDir& dir)
{
    Project project;
    project.name = std::string("Clip ") + language.code;
    project.videoPath = test::makeClip(dir / "talk.mp4", std::nullopt, 3).string();
    project.sourceDuration = 3;
    project.localeID = std::string("whisper:") + language.code;
    project.style = StylePresets::all().front();
    project.baseStyleID = project.style.id;
    double t = 0.2;
    for (const char* word : language.words) {
        project.words.push_back(test::timedWord(word, t, t + 0.4));
        t += 0.5;
    }
    ProjectStore::save(project);
    return project;
}

TEST(EveryScriptOnScreen, TranscriptCaptionAndFileNameShowTheirLetters)
{
    const Language languages[] = {
        {"ja", {"新しい", "ビデオへ", "ようこそ"}, "clip 日本.mp4"},
        {"ko", {"새로운", "영상에", "환영합니다"}, "clip 한국.mp4"},
        {"zh", {"欢迎", "来到", "我的", "新视频"}, "clip 中国.mp4"},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.code);
        Shell shell;
        AppSettings::set("editorTipsSeen", true);  // their card would cover the transcript
        shell.app.open(spokenIn(language, shell.home.dir));
        ASSERT_TRUE(shell.waitForPlayer());
        EditorModel& editor = *shell.app.editor();

        ExportAction& action = *shell.app.exportAction();
        action.setExportMode(ExportSettings::Mode::manual);
        action.setManualExport(0, 0, std::nullopt);
        action.startExport(shell.home.dir / language.fileName);
        ASSERT_TRUE(test::waitFor([&] { return !action.isExporting(); }));
        ASSERT_FALSE(action.exportError()) << action.exportError()->toStdString();
        editor.setInspectorTab(InspectorTab::exportTab);
        ASSERT_TRUE(shell.showPictureAt(0.9));  // the second word's caption
        // The exported file's row is scrolled into view, as a user would on a small screen.
        auto* fileName = shell.window.findChild<QWidget*>(QStringLiteral("exportedFileName"));
        ASSERT_TRUE(fileName);
        for (QWidget* up = fileName->parentWidget(); up; up = up->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(fileName);
        QCoreApplication::processEvents();

        // Qt draws a text in one piece per script and font, in order.
        QString onScreen;
        for (const test::DrawnText& drawn : test::drawnTexts(shell.window)) {
            onScreen += drawn.text;
            const QString missing = test::missingCharacters(drawn.text, drawn.font);
            EXPECT_TRUE(missing.isEmpty()) << drawn.text.toStdString() << ": no font has " << missing.toStdString();
        }
        EXPECT_TRUE(onScreen.contains(QString::fromUtf8(language.fileName))) << language.fileName;
        for (const char* word : language.words) EXPECT_TRUE(onScreen.contains(QString::fromUtf8(word))) << word;
        test::shoot((std::string("cjk-") + language.code).c_str());
    }
}

}  // namespace
}  // namespace vt
