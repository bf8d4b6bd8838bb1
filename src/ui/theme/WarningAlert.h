#pragma once
// A warning with one answer, OK, that closes it: Return and Escape press
// OK wherever the focus sits, "Show Details…" included, which only Space or
// a click opens. Main thread only.

#include <QMessageBox>

namespace vt::ui {

class WarningAlert : public QMessageBox {
    Q_OBJECT
public:
    WarningAlert(const QString& title, const QString& text, QWidget* parent);
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* ok_;
};

}  // namespace vt::ui
