/*
 * Paints the button itself: first its optional rounded fill, then its centred title in the set
 * colour or ink, all at the opacity given by its state. Each setter asks for a repaint at once.
 */
#include "ui/inspector/PressableButton.h"

#include "ui/inspector/KitColors.h"

#include <QEvent>
#include <QPainter>

namespace vt::ui {

PressableButton::PressableButton(const QString& title, QWidget* parent) : QPushButton(title, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

void PressableButton::setFill(std::optional<DynamicColor> fill, double radius)
{
    fill_ = fill;
    radius_ = radius;
    update();
}

void PressableButton::setTextColour(const DynamicColor& colour)
{
    textColour_ = colour;
    update();
}

void PressableButton::changeEvent(QEvent* event)
{
    // The hand offers a press only where one would act.
    if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QPushButton::changeEvent(event);
}

void PressableButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Full opacity normally, 0.7 while held down, and 0.45 while disabled.
    p.setOpacity(opacity(isEnabled(), isDown()));
    if (fill_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(*fill_));
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }
    p.setPen(QColor(textColour_.value_or(kit::ink())));
    // The title is drawn with mnemonic handling, so a single "&" marks a shortcut letter and "&&"
    // shows an ampersand.
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace vt::ui
