#pragma once
// A small bordered text button with an optional leading glyph. A prominent
// one is drawn as the kit's other accent buttons: a flat accent fill with
// white text, deeper under the pointer, dimmed while pressed or disabled.
// Either keeps the compact buttons' room between its text and its edges.

#include <QPushButton>

#include <functional>

namespace vt::ui {

class InlineButton : public QPushButton {
    Q_OBJECT
public:
    InlineButton(const QString& title, const QString& icon, bool prominent, std::function<void()> action,
                 QWidget* parent = nullptr);

    bool prominent() const { return prominent_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool prominent_;
};

}  // namespace vt::ui
