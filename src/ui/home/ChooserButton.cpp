/*
 * Paints a push button's bevel without its centred text, then draws the name at the left,
 * shortened to fit, and a chevron at the right.
 */
#include "ui/home/ChooserButton.h"

#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace vt {

ChooserButton::ChooserButton(QWidget* parent) : QPushButton(parent) { setProperty(fitsOwnTextProperty, true); }

void ChooserButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton bevel;
    initStyleOption(&bevel);
    bevel.text.clear();  // the name goes at the left, not in the middle
    painter.drawControl(QStyle::CE_PushButton, bevel);
    const QRect box = rect().adjusted(10, 0, -10, 0);
    const QString chevron = QStringLiteral("\u21F5");
    // The chevron gets its own width plus a 6-point gap. The name is shortened to the rest of the
    // box, which is the button's width less 10 on each side.
    const int chevronRoom = fontMetrics().horizontalAdvance(chevron) + 6;
    painter.setPen(QColor(Theme::ink));
    painter.drawText(box.adjusted(0, 0, -chevronRoom, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(shownName(), Qt::ElideRight, box.width() - chevronRoom));
    painter.setPen(QColor(Theme::secondaryText));
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, chevron);
}

}  // namespace vt
