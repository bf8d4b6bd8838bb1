#include "ui/shell/MainWindow.h"

#include "app/AppModel.h"
#include "app/AppSettings.h"
#include "model/PanelFolders.h"
#include "ui/shell/AppCommands.h"
#include "ui/shell/RootView.h"
#include "ui/theme/Theme.h"

#include <QFileDialog>
#include <QLayout>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace vt {

MainWindow::MainWindow(AppModel& app, QWidget* parent) : QMainWindow(parent), app_(app)
{
    setWindowTitle(QStringLiteral("Vellumtide"));
    Appearances::apply(AppSettings::string(AppSettings::appearanceKey).value_or("system"));
    root_ = new RootView(app, this);
    setCentralWidget(root_);
    commands_ = new AppCommands(app, *menuBar(), [](const QString& raw) { Appearances::apply(raw.toStdString()); });
    fitToScreen(defaultSize);

    app.setPickVideo([this]() -> std::optional<std::filesystem::path> {
        QFileDialog dialog(this, tr("Open Video"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // One filter for every video type: a filter per type would show
        // only the first type's files until the user picks another.
        QStringList patterns;
        const QMimeDatabase types;
        for (const std::string& type : AppModel::videoTypes())
            for (const QString& glob : types.mimeTypeForName(QString::fromStdString(type)).globPatterns())
                if (!patterns.contains(glob)) patterns << glob;
        dialog.setNameFilter(tr("Videos (%1)").arg(patterns.join(' ')));
        dialog.setDirectory(PanelFolders::startFolder(PanelFolders::Kind::video));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        PanelFolders::remember(PanelFolders::Kind::video, dialog.selectedFiles().front());
        return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    });
}

void MainWindow::fitToScreen(QSize content)
{
    // Large text scales the layout with it, so a 1920 x 1080 screen at 150 %
    // has room for only 1280 x 720 points: the size and the least size
    // shrink to the screen's free area, and what cannot fit then scrolls.
    // The frame is known once the window is on screen; until then none is
    // counted, and the first showing fits the window again with it.
    const QScreen* onScreen = screen();
    if (!onScreen) return;
    // The menus' height as laid out once shown, as asked for before.
    const int menu = isVisible() ? height() - root_->height() : menuBar()->sizeHint().height();
    const QSize frame = frameGeometry().size() - size();
    const QRect free = onScreen->availableGeometry();
    const QSize window = free.size() - frame;
    root_->setMinimumSize(minimumContentSize.boundedTo(window - QSize(0, menu)));
    layout()->activate();  // the window's own least size follows before the resize
    const QSize fitted = (content + QSize(0, menu)).boundedTo(window);
    resize(fitted);
    if (fitted != content + QSize(0, menu) || !free.contains(frameGeometry())) move(free.topLeft());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (fitted_) return;
    fitted_ = true;
    // After the platform has placed the window and framed it.
    QTimer::singleShot(0, this, [this] { fitToScreen(root_->size()); });
}

void MainWindow::openArgument(const QString& argument)
{
    const QUrl url = argument.contains("://") ? QUrl(argument) : QUrl::fromLocalFile(argument);
    if (!url.isLocalFile()) return;
    app_.importVideo(std::filesystem::path(url.toLocalFile().toStdString()));
}

}  // namespace vt
