/*
 * Unit tests for the inspector's widget kit: layout math, painting, value-to-text helpers and rows
 * that read and write a Binding. Most rows are built over a plain local through Binding::over and
 * driven with QTest or direct slider and button calls. Each is then checked by reading that local,
 * counting commit callbacks or writes, and looking at the widget's text, tool tip or accessible
 * description. Static helpers such as FlowLayout::arrange, BitrateRow::mbpsAt and
 * CompactButton::fill are checked without building widgets.
 */
#include "ui/inspector/BitrateRow.h"
#include "ui/inspector/Checkerboard.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/DisclosureSection.h"
#include "ui/inspector/FlowLayout.h"
#include "ui/inspector/HoldButton.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/MenuRow.h"
#include "ui/inspector/SwitchRow.h"
#include "ui/inspector/NumberField.h"
#include "ui/inspector/OptionalColorRow.h"
#include "ui/inspector/PressableButton.h"
#include "ui/inspector/ProgressRow.h"
#include "ui/inspector/SettingIcons.h"
#include "ui/inspector/StopSlider.h"
#include "ui/inspector/ToggleChip.h"
#include "ui/inspector/ToolbarIconButton.h"
#include "ui/inspector/ValueRow.h"

#include "ui/inspector/ColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vt;
using namespace vt::ui;

namespace {

// Keeps only each row's child indices, so a whole arrangement compares against a case with one
// EXPECT_EQ.
std::vector<std::vector<int>> rowsOf(const std::vector<FlowLayout::Row>& rows)
{
    std::vector<std::vector<int>> out;
    for (const auto& r : rows) out.push_back(r.indices);
    return out;
}

}  // namespace

TEST(FlowLayout, FillsRowsGreedily)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double width;
        std::vector<QSizeF> sizes;
        std::vector<std::vector<int>> rows;
    };
    // With spacing 10, a row holds children while their widths plus the gaps fit: 20 + 10 + 20 =
    // 50 fits a width of 50 but not 49. A child wider than the width still gets a row to itself.
    // An infinite width never wraps, a zero width gives each child its own row, and no children
    // still yields one empty row.
    const Case cases[] = {
        {"no children", 100, {}, {{}}},
        {"exact fit stays", 50, {{20, 10}, {20, 10}}, {{0, 1}}},  // 20 + 10 + 20 = 50
        {"wraps past the width", 49, {{20, 10}, {20, 10}}, {{0}, {1}}},
        {"wide first child stays", 30, {{80, 10}, {10, 10}}, {{0}, {1}}},
        {"wide later child alone", 50, {{10, 10}, {80, 10}, {10, 10}}, {{0}, {1}, {2}}},
        {"no width: one row", inf, {{10, 10}, {80, 10}, {10, 10}}, {{0, 1, 2}}},
        {"zero width: a row each", 0, {{10, 10}, {10, 10}}, {{0}, {1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(FlowLayout::arrange(c.width, c.sizes, 10, 6)), c.rows);
    }
    // At width 35 with spacing 5, the first two take 10 + 5 + 10 = 25, and adding 5 + 30 would
    // reach 60, so the third wraps. A row's height is that of its tallest child, here 20.
    auto rows = FlowLayout::arrange(35, {{10, 10}, {10, 20}, {30, 5}}, 5, 6);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].width, 25);
    EXPECT_DOUBLE_EQ(rows[0].height, 20);
    EXPECT_DOUBLE_EQ(rows[1].y, 26);  // tallest 20 + lineSpacing 6
}

TEST(FlowLayout, PlacesWidgetsAndReportsItsSize)
{
    QWidget host;
    // Spacing 4 between widgets and 6 between lines, the same order as the last two arguments to
    // arrange.
    auto* layout = new FlowLayout(4, 6, &host);
    for (int i = 0; i < 3; ++i) {
        auto* w = new QWidget;
        w->setFixedSize(40, 10 + 10 * i);
        layout->addWidget(w);
    }
    // Unbounded, all three share one row: 3 × 40 + 2 × 4 = 128 wide, as tall as the tallest child,
    // 30.
    EXPECT_EQ(layout->sizeHint(), QSize(128, 30));
    // At a width of 90 the first two take 84 and the third wraps, giving rows 20 and 30 tall with
    // 6 between them.
    EXPECT_EQ(layout->heightForWidth(90), 20 + 6 + 30);
    layout->setGeometry(QRect(0, 0, 90, 100));
    EXPECT_EQ(layout->itemAt(1)->geometry(), QRect(44, 0, 40, 20));
    EXPECT_EQ(layout->itemAt(2)->geometry(), QRect(0, 26, 40, 30));
}

TEST(Checkerboard, LighterSquareAtTopLeft)
{
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter p(&image);
    Checkerboard::paint(p, image.size());
    p.end();
    const QRgb light = QColor::fromRgbF(0.20, 0.20, 0.20).rgb(), dark = QColor::fromRgbF(0.16, 0.16, 0.16).rgb();
    // The top-left and bottom-right samples share the lighter grey and the other two corners the
    // darker one, so the pattern starts light at the origin.
    EXPECT_EQ(image.pixel(2, 2), light);
    EXPECT_EQ(image.pixel(12, 12), light);
    EXPECT_EQ(image.pixel(12, 2), dark);
    EXPECT_EQ(image.pixel(2, 12), dark);
}

TEST(SettingIcons, KeysAndHints)
{
    // The key is the text before the first colon when there is some, and the text after it when
    // the title opens with a colon. The empty title and "::" come back whole.
    const std::pair<const char*, const char*> keys[] = {
        {"Size: Caption", "Size"}, {"Size", "Size"}, {"A: B: C", "A"}, {": Glow", "Glow"}, {"", ""}, {"::", "::"}};
    for (auto [title, key] : keys) EXPECT_EQ(SettingIcons::key(title), QString(key)) << title;
    // Hints are looked up by key, so "Size: Emphasis" gets the Size hint, and a title with no hint
    // yields an empty optional.
    EXPECT_EQ(SettingIcons::hint("Size: Emphasis"), QString::fromUtf8("Small \u2026 Huge"));
    EXPECT_EQ(SettingIcons::hint("Fill angle"), QString::fromUtf8("\u221260° \u2026 60°"));
    EXPECT_FALSE(SettingIcons::hint("Opacity"));
}

TEST(ValueRow, ScaledFieldSliderAndReset)
{
    double zoom = 1.5;
    int commits = 0;
    // Stored 1 to 3, shown ×100 with a "%" suffix and no decimals, in steps of 5 shown units, with
    // a slider and no reset value. So 1.5 reads "150%", and the Size title picks up its hint as a
    // tool tip.
    ValueRow row("Size", Binding<double>::over(zoom), {1, 3, 5, 0, "%", 100, true, false, std::nullopt},
                 [&] { ++commits; });
    EXPECT_EQ(row.field()->text(), QString("150%"));
    EXPECT_EQ(row.titleLabel()->toolTip(), QString::fromUtf8("Small \u2026 Huge"));
    row.show();
    row.field()->setFocus();
    // Up adds one shown step, 150% to 155%, stored as 1.55 and committed once.
    QTest::keyClick(row.field(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(zoom, 1.55);
    EXPECT_EQ(commits, 1);
    // Holding the slider down stands for a drag: each value is written through the binding, but
    // the commit waits for the release.
    row.slider()->setSliderDown(true);
    row.slider()->setValue(1000);  // dragged to the end
    EXPECT_DOUBLE_EQ(zoom, 3);
    EXPECT_EQ(commits, 1) << "the commit waits for the drag to end";
    row.slider()->setSliderDown(false);
    EXPECT_EQ(commits, 2);
    row.slider()->setFocus();
    // A key press on the slider is not a drag, so it writes and commits at once.
    QTest::keyClick(row.slider(), Qt::Key_PageDown);
    EXPECT_LT(zoom, 3);
    EXPECT_EQ(commits, 3) << "a key on the slider is a whole change";

    double level = 0.2;
    // Reset value 0.2 equals the current value, and the slider flag is off, so the row has only a
    // field.
    ValueRow resettable("Size", Binding<double>::over(level), {0, 1, 1, 0, "%", 100, false, false, 0.2}, [&] { ++commits; });
    EXPECT_EQ(resettable.titleLabel()->toolTip(), QString("Double-click to reset"));
    EXPECT_EQ(resettable.slider(), nullptr);
    QTest::mouseDClick(resettable.titleLabel(), Qt::LeftButton);
    EXPECT_EQ(commits, 4) << "a reset commits even when the value is already there";
}

TEST(ValueRow, ASnappingSliderKeepsToTheStepInShownUnits)
{
    struct Case {
        ValueRow::Options options;
        int position;  // of 1000
        double stored;
    };
    // The slider spans 0 to 1000 over lower to upper. So 0.5 + 0.3 × 5.5 = 2.15 s snaps to the 0.5
    // s step at 2.0, and 0.2 + 0.123 × 9.8 = 1.4054 s snaps to 1.4. The percent row shows 107.25%,
    // snaps to 105% in its 5% steps, and stores 1.05.
    const Case cases[] = {
        {{0.5, 6, 0.5, 1, " s", 1, true, false, std::nullopt}, 300, 2.0},      // 2.15
        {{0.2, 10, 0.1, 1, " s", 1, true, false, std::nullopt}, 123, 1.4},     // 1.4054
        {{0.25, 2, 5, 0, "%", 100, true, false, std::nullopt}, 470, 1.05},     // 107.25 %
        {{0.5, 6, 0.5, 1, " s", 1, true, false, std::nullopt}, 999, 6.0},      // 5.9945
    };
    for (const Case& c : cases) {
        double value = c.options.lower;
        int writes = 0;
        // Built from getter and setter lambdas so that each write through the binding is counted.
        ValueRow row("Length", {[&] { return value; }, [&](const double& v) { value = v, ++writes; }}, c.options);
        row.setSliderSnaps(true);
        row.slider()->setValue(c.position);
        EXPECT_DOUBLE_EQ(value, c.stored) << c.position;
        row.slider()->setValue(c.position + 1);  // the same step: nothing written
        EXPECT_EQ(writes, 1);
    }
    // A finished drag leaves the knob on the step it wrote.
    double length = 0.5;
    ValueRow dragged("Length", Binding<double>::over(length), {0.5, 6, 0.5, 1, " s", 1, true, false, std::nullopt});
    dragged.setSliderSnaps(true);
    dragged.slider()->setSliderDown(true);
    dragged.slider()->setValue(300);
    // On release the knob is moved to where the written 2.0 s sits: (2 - 0.5) / 5.5 × 1000 ≈ 273,
    // not the 300 it was dragged to.
    dragged.slider()->setSliderDown(false);
    EXPECT_EQ(length, 2.0);
    EXPECT_EQ(dragged.slider()->value(), 273);  // 2 s of 0.5 to 6
    // Without snapping the slider stays continuous.
    double free = 0.5;
    ValueRow row("Length", Binding<double>::over(free), {0.5, 6, 0.5, 1, " s", 1, true, false, std::nullopt});
    row.slider()->setValue(300);
    EXPECT_DOUBLE_EQ(free, 2.15);
}

TEST(StopSlider, LabelsAndSlider)
{
    int index = 1;
    StopSlider stops("Resolution", {"480p", "720p", "1080p"}, Binding<int>::over(index));
    // Clicking a stop label writes that label's index and sets the chosen label in DemiBold.
    QTest::mouseClick(stops.stopLabels()[2], Qt::LeftButton);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(stops.stopLabels()[2]->font().weight(), QFont::DemiBold);
    stops.slider()->setValue(0);
    EXPECT_EQ(index, 0);
    index = 9;  // outside the labels: the nearest end is announced
    // refresh re-reads the binding, and an index past the labels is described by the nearest end.
    stops.refresh();
    EXPECT_EQ(stops.slider()->accessibleDescription(), QString("1080p"));
}

TEST(BitrateRow, LogarithmicSlider)
{
    // Positions map logarithmically from 1 to 300 Mbps, so halfway gives √300 ≈ 17.32, kept to one
    // decimal as 17.3. position inverts this, and a rate below the minimum gives a negative
    // position.
    EXPECT_DOUBLE_EQ(BitrateRow::mbpsAt(0.5, 1, 300), 17.3);
    EXPECT_DOUBLE_EQ(BitrateRow::mbpsAt(0, 1, 300), 1.0);
    EXPECT_DOUBLE_EQ(BitrateRow::mbpsAt(1, 1, 300), 300.0);
    EXPECT_NEAR(BitrateRow::position(17.32, 1, 300), 0.5, 1e-3);
    EXPECT_LT(BitrateRow::position(0.5, 1, 300), 0);

    double mbps = 10;
    BitrateRow row(Binding<double>::over(mbps), 1, 300);
    // 500 of 1000 is the midpoint, so the binding and the field both get 17.3.
    row.slider()->setValue(500);
    EXPECT_DOUBLE_EQ(mbps, 17.3);
    EXPECT_EQ(row.field()->text(), QString("17.3"));
}

TEST(ProgressRow, PercentIsTruncated)
{
    // The percent is floored, not rounded: 0.996 shows 99% and 0.005 shows 0%, so only exactly 1
    // reaches 100%.
    const std::pair<double, const char*> cases[] = {{0.427, "42%"}, {0.999, "99%"}, {0.005, "0%"}, {0.996, "99%"}, {1, "100%"}, {0, "0%"}};
    for (auto [v, text] : cases) EXPECT_EQ(ProgressRow::percentText(v), QString(text)) << v;
    ProgressRow unknown("Working", std::nullopt);
    EXPECT_TRUE(unknown.percentLabel()->isHidden());
    // Without a fraction the percent label hides and the bar's maximum of 0 gives Qt's busy
    // indicator.
    EXPECT_EQ(unknown.bar()->maximum(), 0);  // indeterminate
}

TEST(DisclosureSection, AccordionOfOneOpenSection)
{
    QWidget host;
    DisclosureGroup group;
    // Three sections share one DisclosureGroup. The last reuses the id "color", so it opens and
    // closes with the second.
    DisclosureSection timing("timing", "Timing", "clock", group, &host);
    DisclosureSection colour("color", "Colour", "paint", group, &host);
    DisclosureSection twin("color", "Colour too", "paint", group, &host);
    timing.setSummary("0.7 s pauses");
    EXPECT_FALSE(timing.isOpen());
    EXPECT_EQ(timing.header()->toolTip(), QString("Show timing settings"));
    // Closed, the header's tool tip says what a click will do, and its description joins the state
    // with the summary.
    EXPECT_EQ(timing.header()->accessibleDescription(), QString("Collapsed, 0.7 s pauses"));

    QTest::mouseClick(timing.header(), Qt::LeftButton);
    EXPECT_TRUE(timing.isOpen());
    EXPECT_TRUE(timing.summaryLabel()->isHidden());
    EXPECT_EQ(timing.header()->toolTip(), QString("Hide timing settings"));

    // Opening a section of another id closes the one that was open.
    QTest::mouseClick(colour.header(), Qt::LeftButton);
    EXPECT_FALSE(timing.isOpen());
    EXPECT_TRUE(colour.isOpen());
    EXPECT_TRUE(twin.isOpen()) << "sections of one id open together";

    // Clicking the open section closes it, and the group then reports nothing expanded.
    QTest::mouseClick(colour.header(), Qt::LeftButton);
    EXPECT_FALSE(group.expanded());
}

TEST(ButtonStyles, ColoursByState)
{
    using K = CompactButton::Kind;
    // After the kind come the hover and enabled flags. A hovered primary uses the hovered accent
    // and a disabled one keeps the plain accent. A secondary's ink wash goes from 0.08 to 0.13 on
    // hover.
    EXPECT_EQ(CompactButton::fill(K::primary, true, true), Theme::hoveredAccentFill(1));
    EXPECT_EQ(CompactButton::fill(K::primary, true, false), QColor(kit::accentFill())) << "no hover fill while disabled";
    EXPECT_EQ(CompactButton::fill(K::secondary, false, true), kit::faded(kit::ink(), 0.08));
    EXPECT_EQ(CompactButton::fill(K::secondary, true, true), kit::faded(kit::ink(), 0.13));
    EXPECT_DOUBLE_EQ(CompactButton::opacity(false, true), 0.45);
    EXPECT_DOUBLE_EQ(CompactButton::opacity(true, true), 0.75);
    EXPECT_EQ(ToolbarIconButton::background(true, true, true), kit::faded(kit::ink(), 0.14));
    EXPECT_EQ(ToolbarIconButton::background(false, true, false).alphaF(), 0);
    // With the first flag set the chip is solid ink whatever the second flag. Otherwise the second
    // flag picks full muted over a 0.7 fade of it.
    EXPECT_EQ(ToggleChip::background(true, false), kit::ink());
    EXPECT_EQ(ToggleChip::background(true, true), kit::ink());
    EXPECT_EQ(ToggleChip::background(false, false), kit::faded(kit::muted(), 0.7));
    EXPECT_EQ(ToggleChip::background(false, true), kit::muted());
}

// Built in one appearance and drawn after a switch to the other, a
// pressable button's fill and label are the new appearance's.
TEST(ButtonStyles, APressableButtonsColoursFollowTheAppearance)
{
    // The button is built under the light appearance and grabbed after switching to dark, so
    // colours must be resolved when painting. The final apply restores light for the tests that
    // follow.
    Appearances::apply("light");
    PressableButton button(QStringLiteral("\u2588"));  // a full block: its pixels are the label's colour
    button.setFill(kit::muted(), 6);
    button.setTextColour(kit::ink());
    button.resize(40, 40);
    Appearances::apply("dark");
    const QImage drawn = button.grab().toImage();
    // The point (20, 3) lies in the fill above the glyph, and (20, 20) lies on the full-block
    // glyph.
    EXPECT_EQ(QColor(drawn.pixel(20, 3)), QColor(Theme::muted.dark.rgb())) << "the fill";
    EXPECT_EQ(QColor(drawn.pixel(20, 20)), QColor(Theme::ink.dark.rgb())) << "the label";
    Appearances::apply("light");
}

TEST(ButtonStyles, ChipAndHoldWriteTheirBindings)
{
    bool on = false;
    ToggleChip chip(Binding<bool>::over(on), "Bold", "B");
    // A click flips the binding from false to true.
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_TRUE(on);
    EXPECT_EQ(chip.sizeHint(), QSize(32, 22));  // wider only for large text

    bool held = false;
    int writes = 0;
    HoldButton hold("Compare", "eye", {[&] { return held; }, [&](const bool& v) { held = v; ++writes; }});
    QTest::mousePress(&hold, Qt::LeftButton);
    EXPECT_TRUE(held);
    // A release outside the button still writes false, so the hold never sticks on.
    QTest::mouseRelease(&hold, Qt::LeftButton, {}, QPoint(500, 500));  // released outside
    EXPECT_FALSE(held);
    held = true;
    writes = 0;
    QTest::mousePress(&hold, Qt::LeftButton);
    EXPECT_EQ(writes, 0) << "already held: not written again";
}

TEST(OptionalColorRow, SwitchingOnBringsTheDefault)
{
    std::optional<RGBA> colour = RGBA{0.1, 0.2, 0.3, 0.5};
    OptionalColorRow row("Box", Binding<std::optional<RGBA>>::over(colour), RGBA{1, 1, 1, 1});
    row.show();
    // The optional starts with a colour, so the switch starts checked.
    EXPECT_TRUE(row.toggle()->isChecked());
    row.toggle()->click();
    EXPECT_FALSE(colour);
    EXPECT_TRUE(row.well()->isHidden());
    // Switching back on writes the row's default white, not the colour that was cleared.
    row.toggle()->click();
    ASSERT_TRUE(colour);
    EXPECT_EQ(*colour, (RGBA{1, 1, 1, 1}));
    EXPECT_FALSE(row.well()->isHidden());
}

TEST(ChoiceRows, MenuAndSwitchWriteTheirBindings)
{
    int choice = 2;
    MenuRow menu("Layout", Binding<int>::over(choice), {{"Full", 1}, {"Split", 2}, {"Corner", 3}});
    // The shown entry is the one whose value matches the binding, 2 for Split.
    EXPECT_EQ(menu.menu()->currentText(), QString("Split"));
    // Short names keep the usual width; a long one widens the menu to show it whole.
    menu.adjustSize();
    // Short names keep the menu at its usual 150 wide.
    EXPECT_EQ(menu.menu()->width(), 150);
    MenuRow wide("Font", Binding<int>::over(choice), {{"A font family with a very long name indeed", 1}});
    wide.adjustSize();
    EXPECT_GT(wide.menu()->width(), wide.menu()->fontMetrics().horizontalAdvance(wide.menu()->currentText()));
    // activated takes a list index, and index 2 holds Corner, so its value 3 is written.
    menu.menu()->activated(2);
    EXPECT_EQ(choice, 3);
    choice = 1;  // changed elsewhere
    // refresh re-reads the binding, so a change made elsewhere shows on the menu.
    menu.refresh();
    EXPECT_EQ(menu.menu()->currentText(), QString("Full"));

    bool on = false;
    SwitchRow plain("Ken Burns", Binding<bool>::over(on));
    EXPECT_TRUE(plain.toolTip().isEmpty());
    plain.toggle()->click();
    EXPECT_TRUE(on);
    // This row shares the same bool, already true from the click above, so it starts checked. Its
    // third argument becomes the row's tool tip.
    SwitchRow helped("HDR", Binding<bool>::over(on), "10-bit HEVC with HLG, for HDR videos");
    EXPECT_EQ(helped.toolTip(), QString("10-bit HEVC with HLG, for HDR videos"));
    EXPECT_TRUE(helped.toggle()->isChecked());
}
