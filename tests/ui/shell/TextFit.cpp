#include "TextFit.h"

#include "ui/theme/TextFitting.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QAction>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vt::test {
namespace {

// A pixel of slack where a widget's visible part is rounded.
constexpr int kSlack = 1;

// The widget's class and the first few named classes above it, so a report
// says where the text sits.
QString where(const QWidget& widget)
{
    QStringList chain{QString::fromLatin1(widget.metaObject()->className())};
    for (const QWidget* w = widget.parentWidget(); w && chain.size() < 4; w = w->parentWidget()) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        if (name != "QWidget" && name != chain.back()) chain << name;
    }
    return chain.join(" in ");
}

// True inside a scroll area that shows its sideways scroll bar: text there
// may lie partly out of view on purpose.
bool scrollsSideways(const QWidget& widget)
{
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w))
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->horizontalScrollBar()->isVisible()) return true;
    return false;
}

// True inside a scroll area that shows its up-and-down scroll bar: rows
// there may lie partly out of view at the top or bottom on purpose.
bool scrollsUpDown(const QWidget& widget)
{
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w))
            if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->verticalScrollBar()->isVisible()) return true;
    return false;
}

// Reports text whose box (in `widget`'s coordinates) lies partly outside
// what the enclosing widgets let show, at the left or the right.
QString cutAtTheSide(const QWidget& widget, const QRect& textBox)
{
    const QRect shown = widget.visibleRegion().boundingRect();
    if (shown.isEmpty() || scrollsSideways(widget)) return {};
    if (textBox.left() >= shown.left() - kSlack && textBox.right() <= shown.right() + kSlack) return {};
    return QStringLiteral("cut at the side: text spans x %1..%2, only %3..%4 shows")
        .arg(textBox.left())
        .arg(textBox.right())
        .arg(shown.left())
        .arg(shown.right());
}

// How far the line of `text` in `widget`'s font reaches above and below its
// baseline: the font's own room, or a fallback font's where a script drawn
// in it reaches deeper or taller (the layout gives the line that room).
// A line wholly in a smaller fallback font is judged by the font's room
// here, and by the ink the painter draws in textMisfits' other checks.
std::pair<int, int> lineExtents(const QWidget& widget, const QString& text)
{
    QTextLayout layout(text, widget.font(), &widget);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1 << 20);
    layout.endLayout();
    const QFontMetrics own = widget.fontMetrics();
    return {std::max(own.ascent(), int(std::lround(line.ascent()))), std::max(own.descent(), int(std::lround(line.descent())))};
}

// The ink of `text` laid out in `box` by `widget`: the box less the room the
// font keeps above its tallest and below its deepest glyphs, and at the sides.
QRect inkIn(const QRect& box, const QWidget& widget, const QString& text)
{
    const QFontMetrics metrics = widget.fontMetrics();
    const QRect ink = metrics.tightBoundingRect(text);
    const auto [ascent, descent] = lineExtents(widget, text);
    const int above = ascent + ink.top(), below = descent - ink.bottom() - 1;
    const int before = std::max(0, ink.left()), after = std::max(0, metrics.horizontalAdvance(text) - ink.right() - 1);
    // Several lines: the side room of one line says little of the widest.
    if (text.contains(QLatin1Char('\n')) || box.height() > metrics.lineSpacing() + kSlack) return box.adjusted(0, above, 0, -below);
    return box.adjusted(before, above, -after, -below);
}

// The size the painter lays `text` out in, wrapped at `wrapWidth` when
// that is not 0; one line is as high as its fonts reach.
QSize textSize(const QWidget& widget, const QString& text, int wrapWidth)
{
    const QFontMetrics metrics = widget.fontMetrics();
    if (wrapWidth == 0 && !text.contains(QLatin1Char('\n'))) {
        const auto [ascent, descent] = lineExtents(widget, text);
        return {metrics.horizontalAdvance(text), std::max(metrics.height(), ascent + descent)};
    }
    const int flags = Qt::TextExpandTabs | (wrapWidth ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(QRect(0, 0, wrapWidth ? wrapWidth : 1 << 20, 1 << 20), flags, text).size();
}

// Where the painter puts text of `size` in `room` with `alignment`:
// centred text lands on the pixel its half-pixel offset rounds to.
QRect placed(const QWidget& widget, Qt::Alignment alignment, QSize size, const QRect& room)
{
    QRect box = QStyle::alignedRect(widget.layoutDirection(), alignment, size, room);
    const auto centred = [](int start, int length, int inner) { return start + int(std::floor((length - inner) / 2.0 + 0.5)); };
    if (alignment & Qt::AlignVCenter) box.moveTop(centred(room.top(), room.height(), size.height()));
    if (alignment & Qt::AlignHCenter) box.moveLeft(centred(room.left(), room.width(), size.width()));
    return box;
}

// Reports ink that leaves the room the widget gives its text.
QString outside(const QRect& ink, const QRect& room)
{
    if (room.contains(ink)) return {};
    return QStringLiteral("ink at %1,%2 %3×%4 leaves its room %5,%6 %7×%8")
        .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
        .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
}

QString labelMisfit(const QLabel& label)
{
    const QString text = label.text();
    if (text.isEmpty()) return {};
    const int m = label.margin();
    const QRect room = label.contentsRect().adjusted(m, m, -m, -m);
    QSize need;
    const bool rich = label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(label.font());
        doc.setHtml(text);
        if (label.wordWrap()) doc.setTextWidth(room.width());
        need = QSize(int(std::ceil(label.wordWrap() ? doc.idealWidth() : doc.size().width())), int(std::ceil(doc.size().height())));
    } else {
        need = textSize(label, text, label.wordWrap() ? room.width() : 0);
    }
    const QRect box = placed(label, label.alignment(), need, room);
    const QRect ink = rich ? box : inkIn(box, label, text);
    if (QString why = outside(ink, room); !why.isEmpty()) return why;
    return cutAtTheSide(label, ink);
}

QString shownText(const QAbstractButton& button)
{
    QString text = button.text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString buttonMisfit(const QAbstractButton& button)
{
    const QString text = shownText(button);
    if (text.isEmpty()) return {};
    if (auto* tool = qobject_cast<const QToolButton*>(&button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return {};
    QRect room = button.contentsRect();
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button)) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        const auto element = qobject_cast<const QCheckBox*>(&button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        room = button.style()->subElementRect(element, &option, &button);
    } else if (!button.icon().isNull()) {
        room.setWidth(room.width() - button.iconSize().width() - 4);
    }
    const QSize need = textSize(button, text, 0);
    const QRect ink = inkIn(placed(button, Qt::AlignCenter, need, room), button, text);
    if (QString why = outside(ink, room); !why.isEmpty()) return why;
    // A tool button that opens its menu at once draws a small arrow in its
    // lower right corner, over whatever text lies there.
    if (auto* tool = qobject_cast<const QToolButton*>(&button);
        tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup && !tool->styleSheet().contains(QStringLiteral("menu-indicator"))) {
        const int mbi = tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
        const QRect r = tool->rect();
        const QRect arrow(r.right() + 5 - mbi, r.y() + r.height() - mbi + 4, mbi - 6, mbi - 6);
        if (arrow.intersects(ink))
            return QStringLiteral("the menu arrow at %1,%2 %3×%4 is drawn over the text's ink at %5..%6")
                .arg(arrow.x()).arg(arrow.y()).arg(arrow.width()).arg(arrow.height()).arg(ink.left()).arg(ink.right());
    }
    return cutAtTheSide(button, ink);
}

// A closed menu box shows its current item in the field left of its arrow,
// cut where the field ends.
QString comboMisfit(const QComboBox& box)
{
    const QString text = box.currentText();
    if (text.isEmpty() || box.isEditable()) return {};
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.currentText = text;
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    const int need = box.fontMetrics().horizontalAdvance(text);
    if (need <= field.width()) return {};
    return QStringLiteral("needs %1 px, its field is %2 px").arg(need).arg(field.width());
}

// A paint device that keeps only the text drawn on it: what, in which font,
// and where in the device, with the widget whose painter drew it. Widgets
// that paint their own text (shrunk, elided, clipped) are seen as the user
// sees them, not as their text() says.
class TextRecorder final : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<DrawnText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty()) return;
        QPainter* p = painter();
        const QTransform toDevice = p ? p->combinedTransform() : QTransform();
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(text).translated(at);
        QWidget* by = nullptr;
        if (p && p->device() && p->device()->devType() == QInternal::Widget) by = static_cast<QWidget*>(p->device());
        // Painted without a transform of its own, the text's ink is in its widget's units.
        std::optional<QRectF> clip;
        if (p && p->hasClipping()) clip = toDevice.mapRect(p->clipBoundingRect());
        // What shows of it: a painter that clips its drawing hides the rest.
        QRectF local = p && p->worldTransform().isIdentity() ? ink : QRectF();
        if (!local.isNull() && p->hasClipping()) local = local.intersected(p->clipBoundingRect());
        texts.push_back({text, item.font(), toDevice.mapRect(ink), by, local, clip});
    }
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(QSize size, const QWidget& like) : size_(size), dpiX_(like.logicalDpiX()), dpiY_(like.logicalDpiY()) {}
    TextRecorder engine;
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return int(size_.width() * 25.4 / dpiX_);
        case PdmHeightMM: return int(size_.height() * 25.4 / dpiY_);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY: case PdmPhysicalDpiY: return dpiY_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    int dpiX_, dpiY_;
};

}  // namespace

QString missingCharacters(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool boxed = false;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes()) boxed |= glyph == 0;
    if (!boxed) return {};
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category kind = QChar::category(c);
        if (kind == QChar::Separator_Space || kind == QChar::Other_Control || kind == QChar::Other_Format || kind == QChar::Mark_NonSpacing ||
            kind == QChar::Mark_Enclosing)
            continue;
        QTextLayout one(QString::fromUcs4(&c, 1), font);
        one.beginLayout();
        one.createLine();
        one.endLayout();
        for (const QGlyphRun& run : one.glyphRuns())
            if (run.glyphIndexes().contains(0)) out += QStringLiteral("U+%1 ").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out.trimmed().isEmpty() ? QStringLiteral("a character") : out.trimmed();
}

namespace {

// A symbol drawn far smaller than the letters beside it reads as a speck.
QString speckSymbols(const QString& text, const QFont& font)
{
    QString out;
    const double cap = QFontMetricsF(font).capHeight();
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Symbol_Other && QChar::category(c) != QChar::Symbol_Math) continue;
        // The menu chevron is small by design.
        if (c == U'\u2304' || c == U'+' || c == U'=' || c == U'\u00d7' || c == U'\u2212' || c == U'<' || c == U'>' || c == U'~' || c == U'|') continue;
        QTextLayout one(QString::fromUcs4(&c, 1), font);
        one.beginLayout();
        one.createLine();
        one.endLayout();
        for (const QGlyphRun& run : one.glyphRuns())
            for (quint32 glyph : run.glyphIndexes())
                // A colour (bitmap) glyph reports no outline to measure.
                if (const double high = run.rawFont().boundingRect(glyph).height(); glyph != 0 && high > 0 && high < 0.5 * cap)
                    out += QStringLiteral("U+%1 (%2 px high beside %3 px capitals, in %4)")
                               .arg(quint32(c), 4, 16, QLatin1Char('0'))
                               .arg(run.rawFont().boundingRect(glyph).height(), 0, 'f', 1)
                               .arg(cap, 0, 'f', 1)
                               .arg(run.rawFont().familyName());
    }
    return out;
}

// Every text a string of the program's own holds whole: a drawn text with an
// ellipsis that none of these contains was shortened to fit.
QStringList wholeTexts(const QList<QWidget*>& windows)
{
    QStringList out;
    for (QWidget* window : windows) {
        QList<QWidget*> all = window->findChildren<QWidget*>();
        all << window;
        for (QWidget* w : all) {
            out << w->accessibleName() << w->toolTip() << w->windowTitle();
            if (auto* elided = dynamic_cast<ElidedLabel*>(w)) out << elided->fullText();
            else if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->property(fitsOwnTextProperty).toBool())
                out << shownText(*button);
            for (QAction* action : w->actions()) out << action->text() << action->iconText();
        }
    }
    out.removeAll(QString());
    return out;
}

// The widget and its enclosing ones, named by class.
bool onList(const QWidget* widget, const QStringList& places)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (places.contains(QString::fromLatin1(w->metaObject()->className())) || (!w->objectName().isEmpty() && places.contains(w->objectName())))
            return true;
    return false;
}

// How far a glyph's outline may pass a clip at its top or bottom without
// losing anything a reader sees. The outline's extreme is a curve's tip or a
// serif's edge: the pixel row it reaches past the clip is covered by less
// than half at its fullest, which the anti-aliasing draws as a faint fringe,
// not as part of the letter. A row more than half covered is the letter's
// own stroke, and cutting it flattens a descender or an accent.
constexpr qreal kFringe = 0.5;

// Where the painter's clip cuts text that shows at all, or nothing. A
// clip's top or bottom that lies on the edge of `scrolledView` (what shows
// of a widget in a list that scrolls up and down) is only where the view ends:
// the user scrolls to see the rest.
QString cutByClip(const DrawnText& drawn, const std::optional<QRectF>& scrolledView)
{
    if (!drawn.clip || !drawn.ink.intersects(*drawn.clip)) return {};
    const QRectF& ink = drawn.ink;
    const QRectF& clip = *drawn.clip;
    const auto cut = [](QLatin1String edge, QLatin1String axis, qreal from, qreal to, qreal clipFrom, qreal clipTo) {
        return QStringLiteral("ink at %1 %2..%3 is cut at its %4 by the painter's clip at %1 %5..%6")
            .arg(axis).arg(from, 0, 'f', 1).arg(to, 0, 'f', 1).arg(edge).arg(clipFrom, 0, 'f', 1).arg(clipTo, 0, 'f', 1);
    };
    if (ink.left() < clip.left() - kSlack || ink.right() > clip.right() + kSlack)
        return cut(QLatin1String(ink.left() < clip.left() - kSlack ? "left" : "right"), QLatin1String("x"), ink.left(), ink.right(), clip.left(),
                   clip.right());
    const auto onViewEdge = [&](qreal y, qreal viewY) { return scrolledView && std::abs(y - viewY) <= kSlack; };
    const bool cutAtTop = ink.top() < clip.top() - kFringe && !onViewEdge(clip.top(), scrolledView ? scrolledView->top() : 0);
    const bool cutAtBottom = ink.bottom() > clip.bottom() + kFringe && !onViewEdge(clip.bottom(), scrolledView ? scrolledView->bottom() : 0);
    if (cutAtTop || cutAtBottom)
        return cut(QLatin1String(cutAtTop ? "top" : "bottom"), QLatin1String("y"), ink.top(), ink.bottom(), clip.top(), clip.bottom());
    return {};
}

bool mayBeCut(const DrawnText& drawn, const QList<MayCut>& mayCut)
{
    return drawn.widget && std::any_of(mayCut.begin(), mayCut.end(), [&](const MayCut& may) {
               return may.widget == QLatin1String(drawn.widget->metaObject()->className()) && may.text == drawn.text.trimmed();
           });
}

// What a window draws that the user cannot read: a character no installed
// font has, a symbol too small to make out, text shortened with an ellipsis
// outside the places that may shorten it, and text painted past its
// widget's edge.
QStringList drawnMisfits(QWidget& window, const QStringList& mayElide, const QList<MayCut>& mayCut, const QStringList& whole)
{
    QStringList out;
    for (const DrawnText& drawn : drawnTexts(window)) {
        const QString at = drawn.widget ? where(*drawn.widget) : QStringLiteral("?");
        const auto report = [&](const QString& why) { out << QStringLiteral("\"%1\" drawn by %2: %3").arg(drawn.text, at, why); };
        if (const QString missing = missingCharacters(drawn.text, drawn.font); !missing.isEmpty())
            report(QStringLiteral("no installed font has %1, which shows as a box").arg(missing));
        if (const QString specks = speckSymbols(drawn.text, drawn.font); !specks.isEmpty()) report(QStringLiteral("symbol too small: ") + specks);
        if (drawn.text.contains(QChar(0x2026)) && drawn.text.trimmed() != QStringLiteral("\u2026") &&
            std::none_of(whole.begin(), whole.end(), [&](const QString& w) { return w.contains(drawn.text.trimmed()); }) &&
            !onList(drawn.widget, mayElide))
            report(QStringLiteral("shortened with an ellipsis where the whole text should show"));
        // Text a widget paints past its own edge is cut there.
        // (Rows of a list or text in a field may scroll out of view.)
        const bool scrolls = drawn.widget && (qobject_cast<QLineEdit*>(drawn.widget) ||
                                              (drawn.widget->parentWidget() && qobject_cast<QAbstractScrollArea*>(drawn.widget->parentWidget())));
        if (drawn.widget && !drawn.widget->isWindow() && !drawn.local.isNull() && !scrolls) {
            const QRectF own = QRectF(drawn.widget->rect()).adjusted(-kSlack, -kSlack, kSlack, kSlack);
            if (!own.contains(drawn.local))
                report(QStringLiteral("ink at x %1..%2 runs past its widget's width %3")
                           .arg(drawn.local.left(), 0, 'f', 0).arg(drawn.local.right(), 0, 'f', 0).arg(drawn.widget->width()));
            // Inside its own edge, text may still lie under what encloses
            // it: a scroll area's viewport ends where its scroll bar starts.
            else if (const QString why = cutAtTheSide(*drawn.widget, drawn.local.toAlignedRect().adjusted(0, 0, -1, -1)); !why.isEmpty())
                report(why);
        }
        // A painter may clip its drawing to a box: text that runs past its
        // side loses its last letters without an ellipsis to say so, and
        // past its top or bottom its accents or descenders.
        std::optional<QRectF> scrolledView;
        if (drawn.widget && scrollsUpDown(*drawn.widget))
            scrolledView = QRectF(drawn.widget->visibleRegion().boundingRect());
        if (const QString why = cutByClip(drawn, scrolledView); !why.isEmpty() && !mayBeCut(drawn, mayCut)) report(why);
    }
    return out;
}

bool shows(const QWidget& widget)
{
    return widget.isVisible() && widget.width() > 0 && widget.height() > 0 && !widget.property(fitsOwnTextProperty).toBool();
}

}  // namespace

QList<DrawnText> drawnTexts(QWidget& window)
{
    RecordingDevice device(window.size(), window);
    window.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.engine.texts;
}

QStringList textMisfits(const QStringList& mayElide, const QList<MayCut>& mayCut)
{
    QStringList out;
    const auto report = [&out](const QWidget& widget, const QString& text, const QString& why) {
        if (!why.isEmpty()) out << QStringLiteral("\"%1\" (%2): %3").arg(text, where(widget), why);
    };
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!shows(*window) || window->windowType() == Qt::ToolTip) continue;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (shows(*label)) report(*label, label->text(), labelMisfit(*label));
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (shows(*button)) report(*button, button->text(), buttonMisfit(*button));
        for (QComboBox* box : window->findChildren<QComboBox*>())
            if (shows(*box)) report(*box, box->currentText(), comboMisfit(*box));
    }
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (shows(*window) && window->windowType() != Qt::ToolTip) windows << window;
    const QStringList whole = wholeTexts(windows);
    for (QWidget* window : windows) out << drawnMisfits(*window, mayElide, mayCut, whole);
    return out;
}

}  // namespace vt::test
