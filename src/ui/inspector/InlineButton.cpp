#include "ui/inspector/InlineButton.h"

#include "ui/inspector/CompactButton.h"
#include "ui/inspector/KitColors.h"
#include "ui/theme/CompactLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace vt::ui {

InlineButton::InlineButton(const QString& title, const QString& icon, bool prominent, std::function<void()> action,
                           QWidget* parent)
    : QPushButton(icon.isEmpty() ? title : icon + QStringLiteral(" ") + title, parent), prominent_(prominent)
{
    QFont f = font();
    f.setPointSizeF(12);
    f.setWeight(QFont::Medium);
    setFont(f);
    setAccessibleName(title);
    if (prominent) setAttribute(Qt::WA_Hover);
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// The style's own hint leaves a few points beside the text, less than the
// kit's compact buttons keep: 9 inside the fill, which a prominent button
// draws a point in from its edge, and as much inside a bordered frame.
QSize InlineButton::sizeHint() const
{
    const QSize style = QPushButton::sizeHint();
    return {std::max(style.width(), fontMetrics().horizontalAdvance(text()) + 2 * (9 + 1)), style.height()};
}

// Where a row lets it narrow, the same room beside its text without the
// style's least width for a push button.
QSize InlineButton::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 2 * (9 + 1), QPushButton::minimumSizeHint().height()};
}

void InlineButton::paintEvent(QPaintEvent* event)
{
    // The style would shade a palette tint into a pale gradient that reads
    // as disabled; the prominent button paints the primary fill itself.
    if (!prominent_) return QPushButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(CompactButton::opacity(isEnabled(), isDown()));
    p.setPen(Qt::NoPen);
    p.setBrush(CompactButton::fill(CompactButton::Kind::primary, underMouse(), isEnabled()));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    CompactLabel::paint(p, QRectF(rect()), text(), kit::onAccent());
    if (hasFocus()) {
        // The keyboard's place, as the style marks it on the other buttons.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

}  // namespace vt::ui
