// Every checkbox, switch and radio mark the window shows can be seen: its
// edge reads 3:1 at least against the panel behind it, in the light and the
// dark look, on and off, read from the window's pixels. One that cannot act
// draws a fainter edge than any that can, so it still looks disabled.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "../home/HomeTestSupport.h"
#include "ui/home/LanguageStep.h"
#include "ui/home/OnboardingView.h"
#include "ui/inspector/RadioDot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace vt {
namespace {

using test::Shell;

// The contrast a control's edge needs to be seen.
constexpr double kEdge = 3.0;

struct Screen {
    const char* name;
    InspectorTab tab;
    int checkboxes;  // at least this many shown on it
    int radios;
};

const Screen kScreens[] = {
    // Its switches, and the checklist of what to post with its radios.
    {"export", InspectorTab::exportTab, 4, 4},
    {"effects", InspectorTab::effects, 3, 0},
    {"color", InspectorTab::color, 2, 0},
    {"hook", InspectorTab::hook, 1, 0},
    {"voice", InspectorTab::voice, 2, 0},
    {"customize", InspectorTab::customize, 2, 0},
};

// What a control's edge is read in: its indicator with a little of its
// panel all round, clear of its label.
QRect indicatorArea(QWidget& control)
{
    QRect indicator = control.rect();
    if (auto* box = qobject_cast<QCheckBox*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    }
    return indicator.adjusted(-3, -3, 3, 3);
}

void bringIntoView(QWidget& control)
{
    for (QWidget* up = control.parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(&control, 0, 8);
    test::settle();
}

// Shows `control` on or off without telling what it stands for.
void showOn(QWidget& control, bool on)
{
    if (auto* box = qobject_cast<QCheckBox*>(&control)) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    } else if (auto* dot = qobject_cast<ui::RadioDot*>(&control)) {
        dot->setOn(on);
    }
    test::settle();
}

bool isOn(QWidget& control)
{
    if (auto* box = qobject_cast<QCheckBox*>(&control)) return box->isChecked();
    return static_cast<ui::RadioDot&>(control).isOn();
}

std::string nameOf(QWidget& control)
{
    std::ostringstream name;
    if (auto* box = qobject_cast<QCheckBox*>(&control))
        name << "checkbox \"" << (box->text().isEmpty() ? box->accessibleName() : box->text()).toStdString() << "\"";
    else
        name << "radio";
    return name.str();
}

// The edges of the screen's shown controls, each on and off; the weakest
// edge of one that cannot act comes back in `disabled`.
void expectEdgesRead(Shell& shell, const Screen& screen, const char* look, std::optional<double>& disabled)
{
    std::vector<QWidget*> controls;
    int boxes = 0, radios = 0;
    for (QWidget* w : shell.window.findChildren<QWidget*>()) {
        const bool box = qobject_cast<QCheckBox*>(w), radio = qobject_cast<ui::RadioDot*>(w);
        if ((!box && !radio) || !w->isVisible()) continue;
        controls.push_back(w);
        (box ? boxes : radios) += 1;
    }
    EXPECT_GE(boxes, screen.checkboxes) << screen.name;
    EXPECT_GE(radios, screen.radios) << screen.name;
    for (QWidget* control : controls) {
        const std::string where = std::string(screen.name) + ", " + look + ", " + nameOf(*control);
        bringIntoView(*control);
        const bool was = isOn(*control);
        for (const bool on : {was, !was}) {
            showOn(*control, on);
            const double edge = test::edgeContrast(*control, indicatorArea(*control));
            if (control->isEnabled())
                EXPECT_GE(edge, kEdge) << where << (on ? ", on" : ", off") << ": its edge reads " << edge << ":1";
            else
                disabled = std::max(disabled.value_or(1.0), edge);
        }
        showOn(*control, was);
    }
}

TEST(ControlEdges, EveryCheckboxAndRadioReadsOnItsPanelInBothLooks)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    for (const char* look : {"light", "dark"}) {
        SCOPED_TRACE(look);
        Appearances::apply(look);
        std::optional<double> disabled;
        for (const Screen& screen : kScreens) {
            editor.setInspectorTab(screen.tab);
            test::settle();
            expectEdgesRead(shell, screen, look, disabled);
        }
        // The export panel's HDR switch cannot act on a source without HDR.
        ASSERT_TRUE(disabled) << "no control that cannot act was shown";
        EXPECT_LT(*disabled, kEdge) << "a control that cannot act draws an edge as strong as one that can";
    }
    editor.setInspectorTab(InspectorTab::exportTab);
    test::settle();
    test::shoot("export-checkboxes");
    Appearances::apply("system");
}

// The onboarding's language answers mark each answer with a radio drawn as
// a glyph, the chosen one filled.
TEST(ControlEdges, TheLanguageAnswersMarksReadInBothLooks)
{
    test::IsolatedHome home;
    AppModel app{test::heldDownload()};
    MainWindow window{app};
    auto* step = test::openLanguageStep(window);
    ASSERT_TRUE(step);
    step->row(LanguageStep::Choice::hinglish)->click();
    for (const char* look : {"light", "dark"}) {
        SCOPED_TRACE(look);
        Appearances::apply(look);
        test::settle();
        int marks = 0;
        for (QLabel* mark : step->findChildren<QLabel*>()) {
            if (!mark->isVisible() || (mark->text() != QStringLiteral("\u25C9") && mark->text() != QStringLiteral("\u25CB"))) continue;
            ++marks;
            bringIntoView(*mark);
            const double edge = test::edgeContrast(*mark, mark->rect());
            EXPECT_GE(edge, kEdge) << mark->text().toStdString() << ": its edge reads " << edge << ":1";
        }
        EXPECT_EQ(marks, int(LanguageStep::choices.size()));
        test::shootAs("language-marks", look);
    }
    Appearances::apply("system");
}

}  // namespace
}  // namespace vt
