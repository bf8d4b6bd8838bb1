#include "ui/theme/WarningAlert.h"

#include <QPushButton>

namespace vt::ui {

WarningAlert::WarningAlert(const QString& title, const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent)
{
    ok_ = addButton(tr("OK"), QMessageBox::RejectRole);
    setDefaultButton(ok_);
}

void WarningAlert::showEvent(QShowEvent* event)
{
    // The details button joins the row as the message is shown. A button that
    // takes Return while it has the focus would open the details in place
    // of closing the message, so none but OK does.
    QMessageBox::showEvent(event);
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != ok_) button->setAutoDefault(false);
    ok_->setFocus(Qt::OtherFocusReason);
}

}  // namespace vt::ui
