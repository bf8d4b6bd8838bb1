/*
 * Builds the kit's labels. styled() changes size and weight on the label's own font, so the family
 * is left as it was, and colours the text through setTextColour. The sizing helpers below set a
 * label's width from its font metrics and text, so call them after the text and font are final.
 */
#include "ui/inspector/KitText.h"

#include <algorithm>

namespace vt::ui::kit {

namespace {

// `label` in the system font at `points` and `weight`, drawn in `colour`.
template <class Label, class Colour>
Label* styled(Label* label, double points, QFont::Weight weight, const Colour& colour)
{
    // Only point size and weight change; the font otherwise stays the one the label inherits.
    QFont f = label->font();
    f.setPointSizeF(points);
    f.setWeight(weight);
    label->setFont(f);
    setTextColour(label, colour);
    return label;
}

template <class Colour>
QLabel* makeLabel(const QString& text, double points, QFont::Weight weight, const Colour& colour, QWidget* parent)
{
    QLabel* l = styled(new QLabel(text, parent), points, weight, colour);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

QLabel* label(const QString& text, double points, QFont::Weight weight, const DynamicColor& colour, QWidget* parent)
{
    return makeLabel(text, points, weight, colour, parent);
}

QLabel* label(const QString& text, double points, QFont::Weight weight, const QColor& colour, QWidget* parent)
{
    return makeLabel(text, points, weight, colour, parent);
}

ElidedLabel* elidedLabel(Qt::TextElideMode mode, double points, const DynamicColor& colour, QWidget* parent,
                         QFont::Weight weight)
{
    return styled(new ElidedLabel(mode, parent), points, weight, colour);
}

WrapLabel* wrapLabel(const QString& text, double points, QFont::Weight weight, const DynamicColor& colour, QWidget* parent)
{
    return styled(new WrapLabel(text, parent), points, weight, colour);
}

// Makes the width big enough to centre the glyph without cutting its ink. Example: advance 10 with
// ink from -2 to 11 gives max(least, 10 + 4, 24 - 10) = 14, so the centred advance starts at 2 and
// the ink spans 0 to 14.
void reserveGlyph(QLabel& label, int least)
{
    const QFontMetrics m = label.fontMetrics();
    const QRect ink = m.boundingRect(label.text());
    const int advance = m.horizontalAdvance(label.text());
    label.setMinimumWidth(std::max({least, advance - 2 * ink.left(), 2 * (ink.right() + 1) - advance}));
}

// Takes the widest advance among the values, so the label's current text need not be one of them.
// An empty list fixes the width at 1.
void holdWidest(QLabel& label, const QStringList& values)
{
    const QFontMetrics m = label.fontMetrics();
    int widest = 0;
    for (const QString& value : values) widest = std::max(widest, m.horizontalAdvance(value));
    // A pixel more: a centred text's half pixel lands on either side.
    label.setFixedWidth(widest + 1);
}

// The text's ink width plus 4 on each side. Example: ink 14 wide gives 22, unless `least` is
// larger.
int badgeSide(const QLabel& label, int least)
{
    return std::max(least, label.fontMetrics().boundingRect(label.text()).width() + 8);
}

// Sets both WindowText and Text, so the colour applies whichever of the two roles the widget draws
// its text with.
void setTextColour(QWidget* widget, const DynamicColor& colour)
{
    Appearances::setColor(widget, QPalette::WindowText, colour);
    Appearances::setColor(widget, QPalette::Text, colour);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    Appearances::setColor(widget, QPalette::WindowText, colour);
    Appearances::setColor(widget, QPalette::Text, colour);
}

}  // namespace vt::ui::kit
