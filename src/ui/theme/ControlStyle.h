#pragma once
// The application's style: the one it would use anyway, with the checkbox
// (on its own or as a switch row's switch) drawn in the theme's colours.
// The stock box takes its edge from a shade of the window colour, which
// all but vanishes into the panels of the dark look; here the edge of a box
// that can act reads on every panel in both looks, a checked one is filled
// with the accent, and one that cannot act stays faint. Main thread only.

#include <QProxyStyle>

namespace vt {

class ControlStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit ControlStyle(QStyle* base = nullptr);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // Makes it the application's style, wrapping the one in use; once.
    static void install();
};

}  // namespace vt
