/*
 * Shows a bound double as formatted text, sized to fit the widest number its format can show, and
 * turns typing or arrow keys into clamped writes to the binding. Every write goes through commit,
 * which clamps to the format's range and calls the commit action only when the value really
 * changes. showValue records the text it sets in shown_, and focusOutEvent compares against that
 * to tell real typing from a mere visit. refresh and setFormat re-show the value only while the
 * field lacks focus, so the user's typing is never overwritten.
 */
#include "ui/inspector/NumberField.h"

#include "ui/theme/NumberText.h"
#include "ui/theme/TextFitting.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace vt::ui {

NumberField::NumberField(Binding<double> value, Format format, double width, const QString& label,
                         std::function<void()> onCommit, QWidget* parent)
    : QLineEdit(parent), value_(std::move(value)), format_(std::move(format)),
      leastWidth_(static_cast<int>(std::lround(width))), onCommit_(std::move(onCommit))
{
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setPointSizeF(12);
    f.setWeight(QFont::Medium);
    f.setStyleHint(QFont::Monospace);
    setFont(f);
    setAccessibleName(label);
    setToolTip(QStringLiteral("Type a value, or use ↑ ↓ (Shift for bigger steps)"));
    // Fitting comes after the font is set, because the metrics it measures are this font's.
    fitToFormat();
    showValue();
}

// As wide as the widest number the format shows, and where large text
// makes its ink taller than the usual height leaves it, as tall as the ink
// needs: a value is never cut, and never asks for less than `width`.
void NumberField::fitToFormat()
{
    const QFontMetrics m = fontMetrics();
    // Each bound is measured as it is displayed, so the sign, the decimals and the suffix all
    // count toward the width.
    const QString lower = widestDigits(m, displayText(format_.lower, format_));
    const QString upper = widestDigits(m, displayText(format_.upper, format_));
    const int widest = std::max(m.horizontalAdvance(lower), m.horizontalAdvance(upper));
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // The field centres its line in what its frame leaves, 2 points in from
    // each side.
    const QRect ink = m.tightBoundingRect(lower + upper);
    const auto inkFits = [&](int inner) {
        // The line is centred in the inner height. For example, with inner 18, height 15 and
        // ascent 12, the baseline is (18-15+1)/2+12 = 14. The ink fits if 14+top >= 0 and
        // 14+bottom <= 17.
        const int baseline = (inner - m.height() + 1) / 2 + m.ascent();
        return baseline + ink.top() >= 0 && baseline + ink.bottom() <= inner - 1;
    };
    // The search starts at 22 points overall minus the frame, and grows one point at a time until
    // the ink fits.
    int inner = 22 - 2 * frame;
    while (!inkFits(inner)) ++inner;
    // The 2 * 2 is the padding on each side, and the extra 1 is the centring slack.
    const int wide = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(widest + 2 * 2 + 1, inner), this).width();
    setFixedSize(std::max(leastWidth_, wide), inner + 2 * frame);
}

QString NumberField::displayText(double x, const Format& format)
{
    QString out = fixedText(x, std::max(format.decimals, 0));
    // The sign test rounds x itself, not x at the shown precision. With one decimal, 0.4 shows
    // "0.4" and 0.6 shows "+0.6".
    if (format.signedDisplay && std::round(x) != 0 && x > 0) out.prepend('+');
    return out + format.suffix;
}

std::optional<double> NumberField::parse(const QString& typed)
{
    QString withPoints = typed;
    // For example, "1,5 px" becomes "1.5". A lone "-" or "1-2" fails the pattern and gives no
    // value.
    withPoints.replace(',', '.');
    QString kept;
    for (QChar c : withPoints)
        if (c.isDigit() && c.unicode() < 128) kept += c;
        else if (c == '.' || c == '-') kept += c;
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(kept).hasMatch()) return std::nullopt;
    return kept.toDouble();
}

void NumberField::refresh()
{
    if (!hasFocus()) showValue();
}

void NumberField::setFormat(Format format)
{
    format_ = std::move(format);
    fitToFormat();
    refresh();
}

void NumberField::commit(double x)
{
    // The value is clamped into [lower, upper]. For example, with range 0..1, typing 1.4 commits
    // 1.
    double v = x > format_.lower ? x : format_.lower;
    if (format_.upper < v) v = format_.upper;
    // An unchanged value writes nothing and fires no commit action.
    if (v == value_.get()) return;
    value_.set(v);
    if (onCommit_) onCommit_();
}

void NumberField::showValue()
{
    shown_ = displayText(value_.get(), format_);
    setText(shown_);
}

void NumberField::nudge(int direction, bool bigger)
{
    // Stepping starts from the typed text when it parses. For example, with step 0.5, Shift+Down
    // from "3" commits -2, which is then clamped.
    const double start = parse(text()).value_or(value_.get());
    commit(start + format_.step * direction * (bigger ? 10 : 1));
    // The value is re-shown even when commit changed nothing, so clamped or unparsed text is
    // replaced.
    showValue();
    selectAll();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Up: nudge(+1, shift); return;
    case Qt::Key_Down: nudge(-1, shift); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto typed = parse(text())) commit(*typed);
        showValue();
        selectAll();
        return;
    case Qt::Key_Escape:
        // Restore first, so the end of editing finds nothing typed to commit.
        showValue();
        // Losing focus runs focusOutEvent, which now finds the text equal to shown_.
        clearFocus();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    if (text() != shown_)
        if (auto typed = parse(text())) commit(*typed);
    showValue();
    // The base handler runs last, after the text has been restored.
    QLineEdit::focusOutEvent(event);
}

}  // namespace vt::ui
