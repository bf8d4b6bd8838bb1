// The thumbnail the window's Thumbnail panel saves.
#include "ShellScreens.h"

#include "support/TestSupport.h"
#include "ui/inspector/ThumbnailView.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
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

// The part of `widget` that shows in the scroll area holding it, in the
// area's viewport; empty when it is scrolled out of view.
QRect shownIn(QScrollArea& panel, QWidget& widget)
{
    return QRect(widget.mapTo(panel.viewport(), QPoint()), widget.size()) & panel.viewport()->rect();
}

// A save that fails says why under Save PNG…, where the user looks after
// the click: the whole reason shows in the panel as it stands, with no
// scrolling to find it. The ctest entry "ThumbnailSave.LargeText" runs it
// again with text half again as large.
TEST(ThumbnailSave, AFailedSaveSaysWhyBesideTheButton)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4, InspectorTab::thumbnail);
    // The shortest window, as on a small screen.
    shell.window.resize(shell.window.minimumSize());
    ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == shell.window.minimumSize(); }));
    QAbstractButton* find = test::shownButton(shell.window, "Find Best Frames");
    ASSERT_TRUE(find);
    find->click();
    ASSERT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
    test::settle();
    auto* view = shell.window.findChild<ui::ThumbnailView*>();
    ASSERT_TRUE(view);
    QPushButton& save = *view->parts().save;
    QScrollArea* panel = nullptr;
    for (QWidget* up = save.parentWidget(); up && !panel; up = up->parentWidget()) panel = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(panel);
    // The user brings the button into view, as far as it takes.
    panel->ensureWidgetVisible(&save, 0, 0);
    test::settle();
    ASSERT_EQ(shownIn(*panel, save).size(), save.size());

    // No one can write below a regular file, not even root.
    test::writeFile(shell.home.dir / "plain-file", "x");
    {
        test::FileDialogAnswer answer(QString::fromStdString((shell.home.dir / "plain-file" / "cover.png").string()));
        save.click();
        ASSERT_TRUE(answer.answered());
    }
    test::settle();
    QLabel& reason = *view->parts().saveError;
    ASSERT_TRUE(reason.isVisible());
    EXPECT_TRUE(reason.text().endsWith("Not a directory.")) << reason.text().toStdString();
    EXPECT_EQ(shownIn(*panel, reason).size(), reason.size())
        << "the reason is at y " << reason.mapTo(panel->viewport(), QPoint()).y() << ", the panel shows " << panel->viewport()->height();
    const int below = reason.mapTo(&shell.window, QPoint()).y() - save.mapTo(&shell.window, QPoint(0, save.height())).y();
    EXPECT_LT(below, 24) << "the reason is " << below << " px below the button";
    test::shoot("thumbnail-save-failed");
}

}  // namespace
}  // namespace vt
