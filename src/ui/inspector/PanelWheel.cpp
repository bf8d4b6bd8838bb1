#include "ui/inspector/PanelWheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>

namespace vt::ui {
namespace {

bool hasFocusWithin(const QWidget& control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &control || control.isAncestorOf(focus));
}

// The nearest scroll view around `control`: the one the wheel should move.
QAbstractScrollArea* scrollerAround(QWidget* control)
{
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) return area;
    return nullptr;
}

// What `panel` scrolls; none unless it scrolls one widget.
QWidget* contentOf(QAbstractScrollArea& panel)
{
    auto* area = qobject_cast<QScrollArea*>(&panel);
    return area ? area->widget() : nullptr;
}

}  // namespace

PanelWheel::PanelWheel(QAbstractScrollArea& panel) : QObject(&panel), panel_(panel)
{
    connect(panel.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { release(false); });
}

void PanelWheel::guard(QAbstractScrollArea& panel)
{
    auto* wheel = new PanelWheel(panel);
    wheel->watch(panel.viewport());
}

bool PanelWheel::isValueControl(const QObject* widget)
{
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// A click and Tab give a control the focus, the wheel never does. A control
// still being made is not yet what it will be: it is told apart again when
// it is polished.
void PanelWheel::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    if (isValueControl(widget)) widget->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) watch(child);
}

bool PanelWheel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(child);
        break;
    case QEvent::Polish:
        if (isValueControl(watched)) static_cast<QWidget*>(watched)->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        if (isValueControl(watched)) holdShown();
        break;
    case QEvent::Resize:
        // A view of another height shows another part: nothing to hold.
        if (watched == panel_.viewport()) release(true);
        break;
    case QEvent::Wheel: {
        auto* control = static_cast<QWidget*>(watched);
        if (!isValueControl(control)) break;
        if (hasFocusWithin(*control)) {
            holdShown();
            break;
        }
        QAbstractScrollArea* area = scrollerAround(control);
        if (!area) area = &panel_;
        event->ignore();
        QCoreApplication::sendEvent(area->viewport(), event);
        return true;
    }
    default: break;
    }
    return false;
}

void PanelWheel::holdShown()
{
    QWidget* content = contentOf(panel_);
    if (!content) return;
    if (held_ == 0) ownLeast_ = content->minimumHeight();
    held_ = panel_.verticalScrollBar()->value() + panel_.viewport()->height();
    content->setMinimumHeight(std::max(held_, ownLeast_));
}

void PanelWheel::release(bool whole)
{
    QWidget* content = contentOf(panel_);
    if (held_ == 0 || !content) return;
    const int shown = panel_.verticalScrollBar()->value() + panel_.viewport()->height();
    held_ = whole || shown <= panel_.viewport()->height() ? 0 : std::min(held_, shown);
    content->setMinimumHeight(std::max(held_, ownLeast_));
}

}  // namespace vt::ui
