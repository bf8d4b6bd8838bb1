/*
 * Builds one style sheet per segment from the theme's colours and binds it through
 * Appearances::setStyleSheet, so each button's sheet is made again from the current light or dark
 * colours after every appearance change. Only a segment's place in the row and the padding change
 * its sheet.
 */
#include "ui/theme/SegmentedLook.h"

#include "ui/theme/Theme.h"

namespace vt::SegmentedLook {

namespace {

// The colour as #AARRGGBB text with its alpha scaled by `opacity`; ink at 0.08 keeps ink's hue at
// 8% of its alpha.
QString css(QColor c, double opacity = 1)
{
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c.name(QColor::HexArgb);
}

QString sheet(bool first, bool last, int sidePadding)
{
    QString corners;
    if (first) corners += QStringLiteral("border-top-left-radius: 6px; border-bottom-left-radius: 6px; ");
    if (last) corners += QStringLiteral("border-top-right-radius: 6px; border-bottom-right-radius: 6px; ");
    // Neighbours share one line: every segment but the first leaves out its left.
    if (!first) corners += QStringLiteral("border-left: none; ");
    const QColor ink = Theme::ink, accent = Theme::accentFill;
    return QStringLiteral("* { background: %1; color: %2; border: 1px solid %3; padding: 2px %4px; %5} "
                          "*:hover:!checked:enabled { background: %6; } "
                          "*:checked { background: %7; color: %8; border-color: %7; } "
                          "*:disabled { color: %9; } "
                          "*:checked:disabled { background: %10; color: %11; border-color: %10; }")
        .arg(css(ink, 0.08), css(ink), css(Theme::border), QString::number(sidePadding), corners, css(ink, 0.13),
             css(accent), css(Theme::onAccent), css(Theme::disabledText), css(accent, 0.4), css(Theme::onAccent, 0.75));
}

}  // namespace

void apply(const std::vector<QAbstractButton*>& segments, int sidePadding)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // A lone segment is both first and last, so it gets all four rounded corners and keeps its
        // left border.
        const bool first = i == 0, last = i + 1 == segments.size();
        Appearances::setStyleSheet(segments[i], [first, last, sidePadding] { return sheet(first, last, sidePadding); });
    }
}

}  // namespace vt::SegmentedLook
