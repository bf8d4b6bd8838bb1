/*
 * Checks the theme layer: colours that resolve per light or dark appearance, the primary action
 * button and video drop zone, their eased hover, press and targeted looks under full and reduced
 * motion, fixed-decimal number text, the title bar's double-click setting, and widget colours that
 * are applied again when the appearance switches. Appearances::apply and Motion::setReduced change
 * process-wide state, so the tests that call them set it themselves before checking.
 */
#include "ui/theme/Motion.h"
#include "ui/theme/NumberText.h"
#include "ui/theme/PrimaryActionButton.h"
#include "ui/theme/Theme.h"
#include "ui/theme/VideoDropZone.h"
#include "ui/theme/WindowChrome.h"
#include "support/Waits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Theme, DynamicColoursResolveByAppearanceAndFixedOnesDoNot)
{
    // The argument picks the appearance: false resolves the light value, true the dark one, here
    // with alpha 0.12 and 0.20.
    EXPECT_EQ(Theme::selected.resolved(false), QColor::fromRgbF(0.416, 0.298, 0.941, 0.12));
    EXPECT_EQ(Theme::selected.resolved(true), QColor::fromRgbF(0.545, 0.455, 1.0, 0.20));
    EXPECT_EQ(Theme::shadow.resolved(true).alpha(), 0);
    EXPECT_GT(Theme::shadow.resolved(false).alpha(), 0);

    Appearances::apply("dark");
    EXPECT_TRUE(Appearances::isDark());
    // Converting to QColor follows the appearance last applied; stage reads the same in dark and
    // light, so it is one of the fixed colours.
    EXPECT_EQ(QColor(Theme::ink), Theme::ink.dark);
    const QColor stageDark = Theme::stage;
    Appearances::apply("light");
    EXPECT_FALSE(Appearances::isDark());
    EXPECT_EQ(QColor(Theme::ink), Theme::ink.light);
    EXPECT_EQ(Theme::stage, stageDark);
    EXPECT_EQ(Theme::brandColors().size(), 4u);

    // Anything but "light" and "dark" follows the system.
    for (const char* raw : {"", "system", "Dark"}) {
        Appearances::apply(raw);
        // "Dark" with a capital also follows the system, so the match on names is case-sensitive.
        EXPECT_FALSE(Appearances::explicitAppearance()) << raw;
    }
}

TEST(PrimaryActionButton, SizesToItsContentAndTheWholeShapeClicks)
{
    int clicks = 0;
    PrimaryActionButton button("Choose Video", 0, [&] { ++clicks; });
    // At its size hint the button is 40 high.
    button.resize(button.sizeHint());
    EXPECT_EQ(button.height(), 40);
    // A width of 0 leaves the hint to the text; 300 sets the hint's width to 300, wider than the
    // text needs.
    PrimaryActionButton wide("Choose Video", 300, {});
    EXPECT_EQ(wide.sizeHint().width(), 300);
    EXPECT_LT(button.sizeHint().width(), 300);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));  // in the padding
    EXPECT_EQ(clicks, 1);
}

TEST(VideoDropZone, ShowsReleaseWhileTargetedAndItsButtonOnlyChooses)
{
    int chosen = 0;
    VideoDropZone zone("Drop a video here", 20, [&] { ++chosen; });
    EXPECT_EQ(zone.shownText(), "Drop a video here");
    zone.setTargeted(true);
    EXPECT_EQ(zone.shownText(), "Release to open");
    // The button calls the zone's callback, once per click.
    zone.chooseButton()->click();
    EXPECT_EQ(chosen, 1);
    zone.setTargeted(false);
    EXPECT_EQ(zone.shownText(), "Drop a video here");
}

// Hover, press and a drag over the drop zone ease into their looks rather
// than jump, unless motion is reduced.
TEST(PrimaryActionButton, HoverPressAndTargetedLooksEaseIn)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        // Process-wide; set back to false at the end so later tests see full motion.
        Motion::setReduced(reduced);
        VideoDropZone zone("Drop a video here", 20, [] {});
        PrimaryActionButton& button = *zone.chooseButton();
        // Local, scene and global positions are all (5, 5); sent directly, so no real cursor is
        // needed.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        EXPECT_TRUE(button.isHovered());
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        zone.setTargeted(true);
        const std::function<double()> amounts[] = {[&] { return button.hoverAmount(); }, [&] { return button.pressAmount(); },
                                                   [&] { return zone.targetedAmount(); }};
        // Before any frame is drawn each starts where it was, or is there at once.
        for (const auto& amount : amounts) EXPECT_EQ(amount(), reduced ? 1 : 0);
        // With full motion this waits for animation frames to carry each amount to exactly 1.
        for (const auto& amount : amounts) EXPECT_TRUE(QTest::qWaitFor([&] { return amount() == 1; }, vt::test::kHangCapMs));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // Release eases the press back down to 0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button.pressAmount() == 0; }, vt::test::kHangCapMs));
    }
    Motion::setReduced(false);
}

// Fixed decimals round as printf does, from the exact binary value; a value
// that rounds to zero reads as zero, never "-0".
TEST(NumberText, RoundsLikePrintfAndNeverShowsANegativeZero)
{
    // plain comes from fixedText, signedText from signedFixedText, which puts "+" before anything
    // not negative, zero included.
    struct Case {
        double value;
        int decimals;
        const char* plain;
        const char* signedText;
    };
    // 0.35 is stored just below 0.35, so it gives 0.3; exact ties go to the even digit: 0.25 gives
    // 0.2, 2.5 gives 2, -1.5 gives -2; -0.04 rounds to a zero and reads "0.0".
    const Case cases[] = {
        {0.25, 1, "0.2", "+0.2"},  {0.35, 1, "0.3", "+0.3"},     {2.5, 0, "2", "+2"},      {-0.5, 1, "-0.5", "-0.5"},
        {-1.5, 0, "-2", "-2"},     {-0.04, 1, "0.0", "+0.0"},    {-0.2, 0, "0", "+0"},     {-0.0, 2, "0.00", "+0.00"},
        {0.5, 0, "0", "+0"},       {1, 2, "1.00", "+1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_EQ(fixedText(c.value, c.decimals), QString(c.plain));
        EXPECT_EQ(signedFixedText(c.value, c.decimals), QString(c.signedText));
    }
}

TEST(TitleBar, DoubleClickFollowsTheDesktopSetting)
{
    EXPECT_EQ(TitleBar::doubleClickAction("minimize"), TitleBar::DoubleClick::minimize);
    EXPECT_EQ(TitleBar::doubleClickAction("none"), TitleBar::DoubleClick::none);
    // The setting "toggle-maximize" and no setting at all both give zoom.
    EXPECT_EQ(TitleBar::doubleClickAction("toggle-maximize"), TitleBar::DoubleClick::zoom);
    EXPECT_EQ(TitleBar::doubleClickAction(std::nullopt), TitleBar::DoubleClick::zoom);
}

// A role set again replaces the colour set before; a fixed colour stops
// following the appearance; a style sheet is made again after each switch.
TEST(Theme, WidgetColoursFollowTheLatestSetting)
{
    // Start from light so the switch to dark below is a real change.
    Appearances::apply("light");
    QWidget replaced, fixed, sheet;
    Appearances::setColor(&replaced, QPalette::WindowText, Theme::ink);
    // Setting the same role again drops the binding to ink, so dark shows secondaryText's dark
    // value.
    Appearances::setColor(&replaced, QPalette::WindowText, Theme::secondaryText);
    Appearances::setColor(&fixed, QPalette::WindowText, Theme::ink);
    Appearances::setColor(&fixed, QPalette::WindowText, QColor(Qt::red));
    // The sheet is built by this function after each switch, so Theme::ink inside it reads the
    // current appearance's value.
    Appearances::setStyleSheet(&sheet, [] { return QStringLiteral("color: %1;").arg(QColor(Theme::ink).name()); });

    Appearances::apply("dark");
    EXPECT_EQ(replaced.palette().color(QPalette::WindowText), Theme::secondaryText.dark);
    EXPECT_EQ(fixed.palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(sheet.styleSheet(), QStringLiteral("color: %1;").arg(Theme::ink.dark.name()));
    Appearances::apply("light");
    EXPECT_EQ(replaced.palette().color(QPalette::WindowText), Theme::secondaryText.light);
}

}  // namespace
}  // namespace vt
