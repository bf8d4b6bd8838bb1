#pragma once
// A text button that opens its menu at once, wide enough that the menu
// arrow the style draws in its corner stays clear of the title.

#include <QString>

class QMenu;
class QToolButton;
class QWidget;

namespace vt::ui {

QToolButton* menuButton(const QString& title, QMenu* menu, QWidget* parent = nullptr);

}  // namespace vt::ui
