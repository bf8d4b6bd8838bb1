// Names drawn over a picture or on a chip keep the size of their
// neighbours and stay inside what they name: where the room is too short
// for the whole word, it is shortened with an ellipsis, never shrunk.
#include "ShellScreens.h"

#include "TextFit.h"
#include "ui/editor/PreviewPanel.h"
#include "ui/editor/SafeAreaOverlay.h"
#include "ui/timeline/PaletteChip.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vt {
namespace {

using test::Shell;

constexpr QChar kEllipsis(0x2026);

// The text drawn for `name`: the whole name, or its start and an ellipsis.
std::optional<test::DrawnText> drawnFor(const QList<test::DrawnText>& drawn, const QString& name)
{
    for (const test::DrawnText& d : drawn)
        if (d.text == name || (d.text.endsWith(kEllipsis) && d.text.size() > 1 && name.startsWith(d.text.chopped(1))))
            return d;
    return std::nullopt;
}

// The safe zones' labels over the picture of the shortest window, where
// the buttons column is narrower than its word: each at the zones' one
// size, inside its zone. The ctest entry "FullSizeNames.LargeText" runs it
// again at 150 %, the window scaled as desktops scale it.
TEST(FullSizeNames, TheSafeZonesLabelsKeepTheirSizeInsideTheirZones)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 2);
    shell.window.resize(shell.window.minimumSize());
    ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == shell.window.minimumSize(); }));
    editor.setShowSafeArea(true);
    ui::SafeAreaOverlay& overlay = *shell.root.editorScreen()->preview()->safeArea();
    ASSERT_TRUE(test::waitFor([&] { return overlay.isVisible(); }));
    test::settle();

    const QList<test::DrawnText> drawn = test::drawnTexts(overlay);
    int shortened = 0;
    for (const ui::SafeAreaOverlay::Zone& zone : ui::SafeAreaOverlay::zones(overlay.size())) {
        const std::string name = zone.label.toStdString();
        const auto label = drawnFor(drawn, zone.label);
        ASSERT_TRUE(label) << name << " is not drawn";
        EXPECT_DOUBLE_EQ(label->font.pointSizeF(), 9) << name << " is drawn as \"" << label->text.toStdString() << "\"";
        const QRectF room = zone.rect.adjusted(-0.5, -0.5, 0.5, 0.5);
        EXPECT_TRUE(room.contains(label->local))
            << name << ": ink at x " << label->local.left() << ".." << label->local.right() << ", its zone spans "
            << zone.rect.left() << ".." << zone.rect.right();
        shortened += label->text != zone.label;
    }
    EXPECT_GE(shortened, 1) << "no zone is narrower than its word: the window does not show the fault";
    test::shoot("safe-zones");
}

// A palette chip narrower than its title, as a cell may be, sets the title
// at the size of its neighbours' and shortens it, inside the chip.
TEST(FullSizeNames, APaletteChipShortensItsTitleAtItsSize)
{
    const QString title = QStringLiteral("Black & White");
    PaletteChip chip(title, QStringLiteral("sparkles"), QColor(120, 90, 220), PaletteChip::Look::palette, std::nullopt);
    const int whole = chip.minimumSizeHint().width();
    for (const int width : {whole, whole - 20, 60}) {
        SCOPED_TRACE(width);
        chip.resize(width, 30);
        const auto drawn = drawnFor(test::drawnTexts(chip), title);
        ASSERT_TRUE(drawn);
        EXPECT_DOUBLE_EQ(drawn->font.pointSizeF(), 11.5) << "drawn as \"" << drawn->text.toStdString() << "\"";
        EXPECT_TRUE(QRectF(chip.rect()).contains(drawn->local));
        EXPECT_EQ(drawn->text == title, width == whole) << drawn->text.toStdString();
        if (const char* prefix = std::getenv("VT_WINDOW_SHOTS"))
            for (const char* look : {"light", "dark"}) {
                Appearances::apply(look);
                QImage shot(chip.size() * 2, QImage::Format_ARGB32_Premultiplied);
                shot.setDevicePixelRatio(2);
                shot.fill(QColor(Theme::surface));
                chip.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
                shot.save(QString("%1-palette-chip-%2-%3.png").arg(prefix).arg(width).arg(look));
            }
    }
    Appearances::apply("system");
}

}  // namespace
}  // namespace vt
