// The item inspector's header on the window, through edits and their undo.
#include "ShellScreens.h"

#include "ui/inspector/ItemInspector.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace vt {
namespace {

using test::Shell;

QString headerDetail(MainWindow& window)
{
    auto* inspector = window.findChild<ui::ItemInspector*>();
    QLabel* detail = inspector ? inspector->findChild<QLabel*>("detail") : nullptr;
    return detail && detail->isVisible() ? detail->text() : QStringLiteral("(no item inspector)");
}

// Each step leaves the header telling where the item is now: after a move,
// a trim, two undos and a redo, for a photo on top and for the clip itself.
TEST(ItemInspectorUndo, TheHeaderFollowsEveryStep)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 20);
    ASSERT_TRUE(test::addStillOverlay(shell, editor, 15));
    const TimelineItem overlay{TimelineItem::Kind::overlay, editor.project().brolls->back().id};
    editor.selectTimelineItem(overlay);
    const QString on = QString::fromUtf8("Photo on top \u00B7 ");
    const QString dot = QString::fromUtf8(" \u00B7 ");
    const auto shows = [&](const char* step, const QString& expected) {
        test::settle();
        EXPECT_EQ(headerDetail(shell.window).toStdString(), expected.toStdString()) << step;
    };
    shows("added", on + "0:15.0" + dot + "3.0 s");
    editor.setSpan(overlay, 16.6, 3, true);
    shows("moved", on + "0:16.6" + dot + "3.0 s");
    editor.setSpan(overlay, 16.6, 2, true);
    shows("trimmed", on + "0:16.6" + dot + "2.0 s");
    shell.trigger("Undo");
    shows("trim undone", on + "0:16.6" + dot + "3.0 s");
    shell.trigger("Undo");
    shows("move undone", on + "0:15.0" + dot + "3.0 s");
    test::shoot("item-inspector-after-undo");
    shell.trigger("Redo");
    shows("move redone", on + "0:16.6" + dot + "3.0 s");

    const Uuid clipID = editor.project().videoClips().front().id;
    editor.selectTimelineItem(TimelineItem{TimelineItem::Kind::clip, clipID});
    const QString clip = QString::fromUtf8("Clip \u00B7 0:00.0 \u00B7 ");
    shows("clip", clip + "20.0 s");
    editor.setClipTrim(clipID, 2, 0, true);
    shows("clip trimmed", clip + "18.0 s");
    shell.trigger("Undo");
    shows("clip trim undone", clip + "20.0 s");
    shell.trigger("Redo");
    shows("clip trim redone", clip + "18.0 s");
}

}  // namespace
}  // namespace vt
