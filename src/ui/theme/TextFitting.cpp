#include "ui/theme/TextFitting.h"

#include <QEvent>
#include <QGlyphRun>
#include <QLayout>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// `text` shortened in its middle to at most `room` wide: as much of its
// start and of its end as fit beside the ellipsis, a character (grapheme) at
// a time to each in turn, so less than one character's room is left over.
// (The system's elider keeps as many characters at either end, which can
// leave two wide letters' room empty beside a long file name.) Nothing,
// where not even the ellipsis fits.
QString elidedMiddle(const QString& text, const QFontMetricsF& metrics, double room)
{
    if (metrics.horizontalAdvance(QStringLiteral("\u2026")) > room) return {};
    QList<qsizetype> stops{0};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    while (graphemes.toNextBoundary() != -1) stops << graphemes.position();
    const qsizetype count = stops.size() - 1;
    const auto shown = [&](qsizetype head, qsizetype tail) {
        return text.left(stops[head]) + QStringLiteral("\u2026") + text.mid(stops[count - tail]);
    };
    qsizetype head = 0, tail = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (qsizetype* end : {&head, &tail}) {
            if (head + tail >= count) break;
            ++*end;
            if (metrics.horizontalAdvance(shown(head, tail)) <= room) grew = true;
            else --*end;
        }
    }
    return shown(head, tail);
}

}  // namespace

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text)
{
    full_ = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {fullWidth() + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for an ellipsis and a letter or two, and never more than the
    // whole text: a short value ends where the longer ones beside it end.
    const int shortened = fontMetrics().horizontalAdvance(QStringLiteral("M\u2026M"));
    return {std::min(shortened, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

int ElidedLabel::fullWidth() const { return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(full_))); }

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

// Hidden, the label has no room of its own yet: it holds the whole text.
void ElidedLabel::elide()
{
    if (!isVisible()) {
        if (text() != full_) setText(full_);
        return;
    }
    const int room = contentsRect().width() - 2 * margin();
    // Whole when it has its own width: the elider measures in fractions of
    // a pixel and would shorten a text it was given whole pixels for.
    QString shown = full_;
    if (room < fullWidth() && mode_ == Qt::ElideMiddle) shown = elidedMiddle(full_, QFontMetricsF(font()), room);
    else if (room < fullWidth()) shown = fontMetrics().elidedText(full_, mode_, std::max(room, 0));
    if (shown != text()) setText(shown);
}

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrapLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSize line = fontMetrics().size(0, text());
    return {line.width() + m.left() + m.right() + 2 * margin(), line.height() + m.top() + m.bottom() + 2 * margin()};
}

void fitHeightToWidth(QWidget& window)
{
    QLayout* layout = window.layout();
    if (!layout || !layout->hasHeightForWidth()) return;
    layout->activate();
    const int height = layout->totalHeightForWidth(window.width());
    window.setMinimumHeight(height);
    if (window.height() < height) window.resize(window.width(), height);
}

bool drawable(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        if (run.glyphIndexes().contains(0)) return false;
    return true;
}

QString plusSign()
{
    static const QString sign = drawable(QStringLiteral("\uFF0B")) ? QStringLiteral("\uFF0B") : QStringLiteral("+");
    return sign;
}

QString widestDigits(const QFontMetrics& metrics, QString text)
{
    QChar widest = u'0';
    for (const QChar digit : QStringLiteral("123456789"))
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
    for (QChar& c : text)
        if (c.isDigit()) c = widest;
    return text;
}

}  // namespace vt
