/*
 * Keeps one start folder for each Kind under its own key in an INI file at DataRoot's settings
 * path, which each call opens afresh through store(). startFolder reads that key and falls back
 * step by step; remember writes it, and rememberSaved first maps a saved file's extension to a
 * Kind.
 */
#include "model/PanelFolders.h"

#include "model/DataRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vt::PanelFolders {
namespace {

QString key(Kind kind)
{
    // Kind::video breaks out of the switch, so the return after it also serves any other value and
    // the function returns on every path.
    switch (kind) {
    case Kind::audio: return QStringLiteral("openPanelFolder/audio");
    case Kind::picture: return QStringLiteral("openPanelFolder/picture");
    case Kind::video: break;
    }
    return QStringLiteral("openPanelFolder/video");
}

QSettings store() { return QSettings(QString::fromStdString(DataRoot::settingsFile().string()), QSettings::IniFormat); }

QStandardPaths::StandardLocation userFolder(Kind kind)
{
    switch (kind) {
    case Kind::audio: return QStandardPaths::MusicLocation;
    case Kind::picture: return QStandardPaths::PicturesLocation;
    case Kind::video: break;
    }
    return QStandardPaths::MoviesLocation;
}

}  // namespace

QString startFolder(Kind kind)
{
    const QString last = store().value(key(kind)).toString();
    // A stored folder that has since been removed, or turned into a file, fails isDir, so the
    // search moves on to the user folder.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString own = QStandardPaths::writableLocation(userFolder(kind));
    if (!own.isEmpty() && QFileInfo(own).isDir()) return own;
    return QDir::homePath();
}

void remember(Kind kind, const QString& chosenFile)
{
    if (chosenFile.isEmpty()) return;
    QSettings settings = store();
    // Only the folder is stored: "/videos/a.mp4" is kept as "/videos".
    settings.setValue(key(kind), QFileInfo(chosenFile).absolutePath());
    // Written at once, so the next panel, opening its own store(), reads the new folder.
    settings.sync();
}

Kind savedKind(std::string_view extension)
{
    return extension == "m4a" ? Kind::audio : extension == "png" ? Kind::picture : Kind::video;
}

void rememberSaved(const std::filesystem::path& written, std::string_view extension)
{
    remember(savedKind(extension), QString::fromStdString(written.string()));
}

}  // namespace vt::PanelFolders
