#pragma once
// The wheel over a scrolling panel scrolls the panel. A value control in it
// (a slider, a pop-up menu, a number box) takes the wheel only while it has
// the keyboard focus, which a click or Tab gives it; otherwise the wheel
// scrolls the panel, so a value the pointer passes over never changes.
//
// As a value control is turned, clicked or keyed, what the panel shows
// stays where it is: rows below it that go with the value give their room
// back only below what shows, so a panel scrolled to its end does not slide
// down under the pointer. That room goes as the panel is scrolled back up.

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
    // Keeps the content at least as tall as what shows of it now.
    void holdShown();
    // Lets the content shrink to what shows of it, or wholly.
    void release(bool whole);

    QAbstractScrollArea& panel_;
    int held_ = 0;      // the content's least height while held, or none
    int ownLeast_ = 0;  // its least height of its own
};

}  // namespace vt::ui
