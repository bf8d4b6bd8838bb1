#pragma once
// The wheel over a scrolling panel scrolls the panel. A value control in it
// (a slider, a pop-up menu, a number box) takes the wheel only while it has
// the keyboard focus, which a click or Tab gives it; otherwise the wheel
// scrolls the panel, so a value the pointer passes over never changes.

#include <QObject>

class QAbstractScrollArea;
class QWidget;

namespace vt::ui {

class PanelWheel : public QObject {
public:
    // Guards every value control inside `panel`, those added later included.
    static void guard(QAbstractScrollArea& panel);

    // Whether `widget` is a control that the wheel would change.
    static bool isValueControl(const QObject* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PanelWheel(QAbstractScrollArea& panel);
    void watch(QWidget* widget);

    QAbstractScrollArea& panel_;
};

}  // namespace vt::ui
