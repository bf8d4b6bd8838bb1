#pragma once
// A bordered button that reads as a drop-down: the current name at its
// left, shortened at its end where it does not fit, and an up-down chevron
// at its right end.

#include <QPushButton>

namespace vt {

class ChooserButton : public QPushButton {
    Q_OBJECT

public:
    explicit ChooserButton(QWidget* parent = nullptr);

protected:
    // What the button shows as its name; its text unless a chooser says otherwise.
    virtual QString shownName() const { return text(); }
    void paintEvent(QPaintEvent*) override;
};

}  // namespace vt
