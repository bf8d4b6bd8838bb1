#include "ui/inspector/SavePanel.h"

#include "model/PanelFolders.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <array>

#include <pwd.h>

namespace vt::ui {

namespace {

// The home folder a name's leading "~user" stands for ("~" alone: the
// user's own); empty when there is no such user.
QString homeOf(const QString& tilde)
{
    if (tilde == u"~") return QDir::homePath();
    const QByteArray user = QFile::encodeName(tilde.mid(1));
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 16384> strings{};
    if (getpwnam_r(user.constData(), &entry, strings.data(), strings.size(), &found) != 0 || !found) return {};
    return QFile::decodeName(found->pw_dir);
}

// The file a name typed in `folder` stands for, read as the dialog reads
// any other name: one that is there as typed is taken so; else a leading
// "~" or "~user" is that home folder.
QString typedFile(const QDir& folder, const QString& typed)
{
    if (!typed.startsWith(u'~') || folder.exists(typed)) return folder.absoluteFilePath(typed);
    const QString tilde = typed.left(typed.indexOf(u'/'));  // the whole name when it has no slash
    const QString home = homeOf(tilde);
    return home.isEmpty() ? folder.absoluteFilePath(typed) : home + typed.mid(tilde.size());
}

// Qt's own dialog reads double quotes in the name field as a list of names
// ("a" "b"), and gives only the first quoted part of `clip "q".mp4`. A save
// panel asks for one file, so a name with quotes is taken as it stands.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The file the name field named when it held quotes; else absent, and
    // the dialog's own selection holds.
    const std::optional<QString>& quotedChoice() const { return quotedChoice_; }

    void accept() override
    {
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field || !field->text().contains(u'"')) return QFileDialog::accept();
        QString file = typedFile(directory(), field->text());
        // A folder's name opens that folder rather than naming a file beside
        // it; a file's name without any dot gets the type's extension.
        if (QFileInfo(file).isDir()) {
            setDirectory(file);
            field->clear();
            return;
        }
        if (!QFileInfo(file).fileName().contains(u'.') && !defaultSuffix().isEmpty()) file += u'.' + defaultSuffix();
        const QFileInfo info(file);
        if (info.exists() && QMessageBox::warning(this, windowTitle(),
                                                  tr("“%1” already exists. Do you want to replace it?").arg(info.fileName()),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        quotedChoice_ = file;
        QDialog::accept();
    }

private:
    std::optional<QString> quotedChoice_;
};

}  // namespace

std::optional<std::filesystem::path> savePanel(const QString& name, const QString& typeFilter)
{
    SaveDialog dialog(nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(typeFilter);
    // The filter only narrows the listing: a name typed without an extension
    // gets the suggested one, so the file is of the one allowed type.
    const QString suffix = QFileInfo(name).suffix();
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(PanelFolders::startFolder(PanelFolders::savedKind(suffix.toStdString())));
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (const auto& quoted = dialog.quotedChoice()) return std::filesystem::path(quoted->toStdString());
    if (dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

QString typeFilterFor(const QString& extension)
{
    if (extension == "mp4") return QStringLiteral("MPEG-4 movie (*.mp4)");
    if (extension == "m4a") return QStringLiteral("MPEG-4 audio (*.m4a)");
    if (extension == "png") return QStringLiteral("PNG image (*.png)");
    if (extension == "srt") return QStringLiteral("SubRip subtitles (*.srt)");
    if (extension == "vtt") return QStringLiteral("WebVTT subtitles (*.vtt)");
    return QStringLiteral("Plain text (*.txt)");
}

}  // namespace vt::ui
