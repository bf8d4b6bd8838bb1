#pragma once
// Finds text on screen that does not fit where it is drawn: a label or
// button whose text is wider or taller than its own rectangle, or that an
// enclosing widget cuts off at the side. A label that shortens its text
// with an ellipsis to the room it has fits by this measure; the ellipsis is
// then judged on its own, against the places that may shorten text.

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QWidget;

namespace vt::test {

// One text as a window's widgets draw it: what, in which font, its ink in
// the window, the widget whose painter drew it, the part of its ink that
// shows in that widget's units (empty when the painter moved or turned its
// drawing), and the painter's clip in the window (none when it had none).
struct DrawnText {
    QString text;
    QFont font;
    QRectF ink;
    QPointer<QWidget> widget;
    QRectF local;
    std::optional<QRectF> clip;
};

// A text that a widget draws cut off at its painter's clip on purpose:
// the widget's class and the whole text it draws.
struct MayCut {
    QString widget;
    QString text;
};

// Every text `window` and its children draw, found by painting them once.
QList<DrawnText> drawnTexts(QWidget& window);

// The characters of `text` that no font Qt would draw it with has, as
// "U+XXXX" codes; empty when every one has a glyph. The shaper gives a
// missing character glyph 0, which draws as an empty box.
QString missingCharacters(const QString& text, const QFont& font);

// One line per text that does not fit, naming the text, its widget's class
// and what is cut: every visible label and button inside every visible
// window of the application; and every drawn text with a character no
// installed font has, a symbol too small to read, an ellipsis outside the
// widgets named in `mayElide` (by class or object name, with the widgets
// inside them), ink painted past its widget's edge, or ink that the
// painter's clip cuts off at a side, the top or the bottom, unless `mayCut`
// names it.
QStringList textMisfits(const QStringList& mayElide = {}, const QList<MayCut>& mayCut = {});

}  // namespace vt::test
