/*
 * Shows the modal open panel in the folder kept for `kind`, then hands the result, empty on
 * cancel, to PanelFolders::remember.
 */
#include "ui/theme/OpenPanel.h"

#include <QFileDialog>

namespace vt::OpenPanel {

QString chooseFile(QWidget* parent, const QString& title, const QString& filter, Kind kind)
{
    const QString file = QFileDialog::getOpenFileName(parent, title, PanelFolders::startFolder(kind), filter);
    PanelFolders::remember(kind, file);
    return file;
}

}  // namespace vt::OpenPanel
