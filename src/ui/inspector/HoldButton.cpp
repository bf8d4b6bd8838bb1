#include "ui/inspector/HoldButton.h"

#include "ui/inspector/KitColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vt::ui {

HoldButton::HoldButton(const QString& title, const QString& icon, Binding<bool> held, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), held_(std::move(held))
{
    setText(title);
    setAccessibleName(title);
    QFont f = font();
    f.setPointSizeF(11.5);
    f.setWeight(QFont::Medium);
    setFont(f);
    // Its label is never squeezed: only the room beside it gives way where
    // its row is short.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// 9 beside the label and 22 high, taller only when large text needs it.
QSize HoldButton::sizeHint() const { return minimumSizeHint() + QSize(2 * (9 - leastPadding), 0); }

QSize HoldButton::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(label()) + 2 * leastPadding, std::max(22, fontMetrics().height() + 4)};
}

QString HoldButton::label() const { return icon_ + " " + text(); }

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    if (!held_.get()) held_.set(true);
    update();
    event->accept();
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    held_.set(false);
    update();
    event->accept();
}

void HoldButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool held = held_.get();
    p.setPen(Qt::NoPen);
    p.setBrush(held ? QColor(kit::accentFill()) : QColor(kit::faded(kit::ink(), 0.08)));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(held ? kit::onAccent() : kit::ink());
    p.drawText(rect(), Qt::AlignCenter, label());
}

}  // namespace vt::ui
