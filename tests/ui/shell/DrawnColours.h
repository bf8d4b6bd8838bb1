#pragma once
// Colours read back from what a window draws: a widget's fill and ink as
// its window paints them, and how far two colours stand apart to the eye
// (the contrast ratio of relative luminances, 1 to 21).

#include <QColor>
#include <QImage>
#include <QWidget>

#include <map>
#include <vector>

namespace vt::test {

struct DrawnColours {
    QRgb fill = 0;       // the most common pixel
    double share = 0;    // the part of the widget's pixels that show the fill
    QRgb ink = 0;        // the pixel farthest in luminance from the fill
};

// What `window` holds to show now, in its device pixels (its scale as the
// image's device pixel ratio): what was last painted, not a fresh rendering.
// Null when the window holds no picture of its own.
QImage heldPicture(QWidget& window);

// The widget's rectangle as its window draws it.
DrawnColours drawnColours(QWidget& widget);
// Only `area` of it, in the widget's own coordinates.
DrawnColours drawnColours(QWidget& widget, QRect area);

// The fill of each pixel row of `area` of `widget`, top to bottom: the row's
// most common colour. A fill the style shades from top to bottom shows here,
// where one colour for the whole area hides it.
std::vector<QRgb> rowFills(QWidget& widget, QRect area);

// How the edge of the one shape drawn in `area` of `widget` (a checkbox's
// box, a radio's circle) stands against the panel around it: the panel is
// the most common colour of the area's rim, and each of the shape's four
// sides counts the strongest contrast of its outer pixels, on the shape's
// midlines, with the panel. The weakest side; 1 when nothing is drawn.
// `area` holds the shape with some panel all round and nothing else.
double edgeContrast(QWidget& widget, QRect area);

double relativeLuminance(QRgb colour);
double contrast(QRgb a, QRgb b);
// Euclidean distance in RGB, 0 to 441.
double distance(QRgb a, QRgb b);

}  // namespace vt::test
