#pragma once
// A screen's content that scrolls up and down when it is taller than the
// window leaves it (large text, a short screen) and otherwise fills the
// window as its own stretches place it. Shown squeezed instead, a layout
// gives its rows less than their text needs and cuts them.

#include <QBoxLayout>
#include <QWidget>

namespace vt {

// Adds the scrolling area to `page` with all its spare room and returns the
// widget inside it that the content's layout goes on. Nothing scrolls
// sideways: the content takes the area's width. A value control on it
// takes the wheel only once it has the focus.
QWidget* scrollingBody(QWidget& owner, QBoxLayout& page);

}  // namespace vt
