/*
 * Gives the controls kit its palette by handing out the shared Theme's colours, so a DynamicColor
 * taken from here follows the appearance. It also fades a colour by scaling its alpha.
 */
#include "ui/inspector/KitColors.h"

namespace vt::ui::kit {

bool darkAppearance() { return Appearances::isDark(); }

const DynamicColor& ink() { return Theme::ink; }
const DynamicColor& onInk() { return Theme::onInk; }
const DynamicColor& secondaryText() { return Theme::secondaryText; }
const DynamicColor& surface() { return Theme::surface; }
const DynamicColor& muted() { return Theme::muted; }
const DynamicColor& hairline() { return Theme::hairline; }
const DynamicColor& border() { return Theme::border; }
const DynamicColor& shadow() { return Theme::shadow; }
const DynamicColor& accent() { return Theme::accent; }
const DynamicColor& accentFill() { return Theme::accentFill; }
QColor onAccent() { return Theme::onAccent; }

// Scales the existing alpha rather than setting it, so fading a half-clear colour by 0.5 gives
// 0.25.
QColor faded(QColor c, double opacity)
{
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

// Fades the light and the dark value alike, so the result still follows the appearance.
DynamicColor faded(const DynamicColor& c, double opacity) { return {faded(c.light, opacity), faded(c.dark, opacity)}; }

}  // namespace vt::ui::kit
