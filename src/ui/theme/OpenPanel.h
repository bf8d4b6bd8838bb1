#pragma once
// File panels that start where the user looks for that kind of file (see
// PanelFolders). Main thread.

#include "model/PanelFolders.h"

#include <QString>

class QWidget;

namespace vt::OpenPanel {

using Kind = PanelFolders::Kind;

// The modal open panel for one existing file, starting in
// PanelFolders::startFolder(kind); the chosen file's folder is remembered.
// Empty when cancelled.
QString chooseFile(QWidget* parent, const QString& title, const QString& filter, Kind kind);

}  // namespace vt::OpenPanel
