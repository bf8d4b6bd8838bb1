#pragma once
// A plain button that answers a press by drawing itself at 0.7 opacity, and
// draws itself at 0.45 while it cannot act, as the kit's other buttons do. It
// may carry a rounded fill of its own behind the label. Palette colours are
// resolved when it is drawn, so they follow the appearance. A title written
// with menuText() shows its ampersands and grabs no mnemonic key.

#include "ui/theme/Theme.h"

#include <QPushButton>

#include <optional>

namespace vt::ui {

class PressableButton : public QPushButton {
    Q_OBJECT
public:
    explicit PressableButton(const QString& title, QWidget* parent = nullptr);
    void setFill(std::optional<DynamicColor> fill, double radius);
    void setTextColour(const DynamicColor& colour);
    static double opacity(bool enabled, bool pressed) { return !enabled ? 0.45 : pressed ? 0.7 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<DynamicColor> fill_;
    double radius_ = 0;
    std::optional<DynamicColor> textColour_;
};

}  // namespace vt::ui
