#pragma once
// The one palette every view takes its colours from, and the user's
// appearance choice (follow the system, always light, always dark).
// Dynamic members hold a light and a dark value and resolve at draw time
// from the effective appearance. Main thread only.

#include <QColor>
#include <QLinearGradient>
#include <QObject>
#include <QPalette>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace vt {

struct DynamicColor {
    QColor light;
    QColor dark;
    QColor resolved(bool darkAppearance) const { return darkAppearance ? dark : light; }
    operator QColor() const;  // resolved under the current appearance
};

// A colour pair resolved under the current appearance.
DynamicColor dynamicColor(QColor light, QColor dark);

namespace Theme {
extern const DynamicColor ink, secondaryText, onInk, canvas, surface, surfaceRaised, muted, hairline, border, shadow, accent,
    selected, highlight;
// Text of a control that cannot act: fainter than secondary text, so a
// disabled item never reads as one that only says less.
extern const DynamicColor disabledText;
// The edge of a checkbox, switch or radio that can act: 3:1 at least
// against every panel and page, so the control is seen where it stands.
// One that cannot act keeps the faint `border`.
extern const DynamicColor controlEdge;
// The accent as the fill behind text and icons in `onAccent`: the accent
// itself in light, a deeper violet of its hue in dark, so that small white
// labels on it read at 4.5:1 at least. Every highlight of the palette is
// this fill.
extern const DynamicColor accentFill;
// The accent fill under the pointer, `amount` (0 to 1) of the way to its
// hovered shade. It deepens rather than fades: faded, the fill takes on a
// light page behind it and its white text no longer reads.
QColor hoveredAccentFill(double amount);
// Text in red (why something failed, a count past its limit, an action
// that throws work away): deep in light and soft in dark, so small text in
// it reads at 4.5:1 at least on the panels and pages and on the faint fills
// of their buttons.
extern const DynamicColor errorText;
extern const QColor stage, onMedia, mediaScrim, onAccent;
const std::array<QColor, 4>& brandColors();
// The brand gradient across a span, leading to trailing edge, stops evenly spaced.
QLinearGradient gradient(qreal fromX, qreal toX);
inline QLinearGradient deepGradient(qreal fromX, qreal toX) { return gradient(fromX, toX); }
}  // namespace Theme

enum class Appearance { system, light, dark };

namespace Appearances {
inline constexpr std::array<Appearance, 3> all{Appearance::system, Appearance::light, Appearance::dark};
std::string_view rawValue(Appearance appearance);
// "light" and "dark" give their case; every other text gives system.
Appearance fromRaw(std::string_view raw);
// The picker's labels.
std::string_view label(Appearance appearance);
// Sets the application-wide appearance from a setting string: "light",
// "dark", anything else clears it so the system's applies. Repaints every
// widget and announces the change.
void apply(std::string_view raw);
// The explicit appearance, none when the system's applies.
std::optional<Appearance> explicitAppearance();
// Whether views draw dark now.
bool isDark();
// Announces every change of the effective appearance.
QObject* notifier();

// What a widget shows in palette colours, kept in step with the appearance:
// colours and style sheets set here are resolved now and again after every
// change, while the widget lives. Setting a role or the style sheet again
// replaces what was set before.
void setColor(QWidget* widget, QPalette::ColorRole role, const DynamicColor& colour);
// A fixed colour for the role: it no longer follows the appearance.
void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
void setStyleSheet(QWidget* widget, std::function<QString()> make);
// Runs `restyle` now and after every change of the appearance while
// `context` lives.
void follow(QObject* context, std::function<void()> restyle);
}  // namespace Appearances

}  // namespace vt
