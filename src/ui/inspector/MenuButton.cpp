#include "ui/inspector/MenuButton.h"

#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace vt::ui {

QToolButton* menuButton(const QString& title, QMenu* menu, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(title);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The style centres the title over the whole button and draws the menu
    // arrow in its lower right corner without making room for it: widen the
    // button by the arrow's room on both sides so the title stays clear.
    const int arrow = b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
    b->setMinimumWidth(b->sizeHint().width() + 2 * arrow);
    return b;
}

}  // namespace vt::ui
