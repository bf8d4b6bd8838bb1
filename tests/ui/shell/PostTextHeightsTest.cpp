// The Post panel's texts in boxes that fit them, however the panel comes to
// be shown: just written, after a visit to another panel, and on the project
// opened again. The ctest entries "PostTextHeights.*" run it again with text
// half again as large and on a 1024 x 700 screen. With VT_WINDOW_SHOTS set,
// the panel on the project opened again is saved in both looks.
#include "ShellScreens.h"

#include "text/TextFixtures.h"
#include "ui/inspector/PostView.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vt {
namespace {

using test::Shell;

const char* kSpoken =
    "Today I want to show you the fastest way to brew really good coffee at home without any fancy machine. "
    "You only need a kettle, a hand grinder and a simple paper filter. The whole thing takes three minutes. "
    "It tastes better than the cafe down the street and it costs a fraction of the price.";

// The lines `box`'s text wraps into, as the box's own document lays it out
// at the width the box shows it.
int wrappedLines(const QPlainTextEdit& box)
{
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box.document()->documentLayout());
    EXPECT_TRUE(layout);
    if (!layout) return 0;
    int lines = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        lines += block.lineCount();
    }
    return lines;
}

struct Box {
    int width = 0;
    int height = 0;
    int lines = 0;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << b.lines << " lines at " << b.width << " px in " << b.height << " px";
}

// Each text's box on the shown Post panel, checked to fit its text: the
// title shows one to three lines, the others 84 to 300 px; within those, every
// line shows and less than a line's room is left over.
std::vector<Box> fittedBoxes(Shell& shell, const char* when)
{
    SCOPED_TRACE(when);
    std::vector<Box> boxes;
    auto* view = shell.window.findChild<ui::PostView*>();
    EXPECT_TRUE(view && view->isVisible());
    if (!view) return boxes;
    for (ui::PostTextBlock* block : view->parts().blocks) {
        const QPlainTextEdit& box = *block->editor();
        const Box b{box.viewport()->width(), box.height(), wrappedLines(box)};
        const double line = QFontMetricsF(box.font()).lineSpacing();
        const std::string name = box.accessibleName().toStdString();
        EXPECT_TRUE(box.isVisible()) << name;
        if (block->slot() == ui::PostTextBlock::Slot::youtubeTitle) {
            const int shown = std::clamp(b.lines, 1, 3);
            EXPECT_GE(b.height, shown * line) << name << " cuts its text: " << b;
            EXPECT_LT(b.height, (shown + 1) * line) << name << " has room to spare: " << b;
        } else {
            EXPECT_GE(b.height, 84) << name << ": " << b;
            EXPECT_LE(b.height, 300) << name << ": " << b;
            if (b.height < 300) {
                EXPECT_GE(b.height, b.lines * line) << name << " cuts its text: " << b;
            }
            if (b.height > 84) {
                EXPECT_LT(b.height, (b.lines + 1) * line) << name << " has room to spare: " << b;
            }
        }
        boxes.push_back(b);
    }
    return boxes;
}

void showPost(Shell& shell)
{
    shell.trigger("Post");
    test::settle();
}

void reopen(Shell& shell)
{
    shell.trigger("Back to Projects");
    ASSERT_EQ(shell.app.screen(), Screen::home);
    const auto& projects = shell.app.projects();
    const auto talk = std::find_if(projects.begin(), projects.end(), [](const Project& p) { return p.name == "Talk"; });
    ASSERT_NE(talk, projects.end());
    shell.app.open(*talk);
    ASSERT_EQ(shell.app.screen(), Screen::editor);
    ASSERT_TRUE(test::closeEditorTips(shell));
    showPost(shell);
}

TEST(PostTextHeights, TheBoxesFitTheirTextsEachTimeThePanelIsShown)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 16);
    editor.updateProject([](Project& p) { p.words = test::spoken(kSpoken, 0.2, 0.2, 0.15); });
    SCOPED_TRACE(std::to_string(shell.window.width()) + " x " + std::to_string(shell.window.height()));
    showPost(shell);
    QAbstractButton* write = test::shownButton(shell.window, "Write Posts");
    ASSERT_TRUE(write);
    write->click();
    ASSERT_TRUE(test::waitFor([&] { return editor.project().postCopy && !editor.postBusy(); }));
    test::settle();

    const std::vector<Box> written = fittedBoxes(shell, "written");
    ASSERT_EQ(written.size(), 5u);
    // Texts long enough to tell a box that fits from one that does not.
    EXPECT_GE(written[0].lines, 2) << "title: " << written[0];
    EXPECT_GT(written[1].height, 84) << "description: " << written[1];

    shell.trigger("Hook");
    test::settle();
    showPost(shell);
    EXPECT_EQ(fittedBoxes(shell, "back from the Hook panel"), written);

    reopen(shell);
    EXPECT_EQ(fittedBoxes(shell, "on the project opened again"), written);
    test::shoot("post-reopened");
}

}  // namespace
}  // namespace vt
