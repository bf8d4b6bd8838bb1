#include "ui/home/ScrollingPage.h"

#include "ui/inspector/PanelWheel.h"

#include <QScrollArea>

namespace vt {

QWidget* scrollingBody(QWidget& owner, QBoxLayout& page)
{
    auto* scroll = new QScrollArea(&owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The screen's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // after setWidget, which turns it on
    // The wheel scrolls the page over a pop-up menu on it too, rather than
    // changing a choice the pointer passes over.
    ui::PanelWheel::guard(*scroll);
    page.addWidget(scroll, 1);
    return body;
}

}  // namespace vt
