// The thumbnail the window's Thumbnail panel saves.
#include "ShellScreens.h"

#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace vt {
namespace {

using test::Shell;

// The steps of a user: Find Best Frames, the Bold look, a hook line of a
// hundred characters, Save PNG…. The saved picture's edges show the frame
// alone: the headline's outline lies wholly inside.
TEST(ThumbnailSave, TheSavedHeadlineLiesInsideThePicture)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4, InspectorTab::thumbnail);
    QAbstractButton* find = test::shownButton(shell.window, "Find Best Frames");
    ASSERT_TRUE(find);
    find->click();
    ASSERT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
    editor.setThumbTemplate(ThumbnailTemplate::bold);
    editor.setThumbText("Stop scrolling: the one morning habit that changed how I start every single day, and why it works");
    test::settle();
    const std::filesystem::path file = shell.home.dir / "Talk-thumbnail.png";
    {
        test::FileDialogAnswer answer(QString::fromStdString(file.string()));
        QAbstractButton* save = test::shownButton(shell.window, "Save PNG");
        ASSERT_TRUE(save);
        save->click();
        ASSERT_TRUE(test::waitFor([&] { return std::filesystem::exists(file); }));
    }
    const QImage saved(QString::fromStdString(file.string()));
    ASSERT_EQ(saved.size(), QSize(1080, 1920));
    editor.setThumbTemplate(ThumbnailTemplate::frame);
    const QImage frame = editor.renderThumbnail(1)->convertToFormat(saved.format());
    int touched = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            if ((x < 2 || y < 2 || x >= saved.width() - 2 || y >= saved.height() - 2) && saved.pixel(x, y) != frame.pixel(x, y))
                ++touched;
    EXPECT_EQ(touched, 0) << "the headline's ink reaches the picture's edge";
    if (const char* prefix = std::getenv("VT_WINDOW_SHOTS")) saved.save(QString("%1-saved-thumbnail.png").arg(prefix));
}

}  // namespace
}  // namespace vt
