#pragma once
// Answering the program's file panels in tests: runs what opens one, and
// answers the panel as a user would, by typing a file or cancelling.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace vt::test {

// Types `name` into the panel's name field as a user does. Typing in the
// focused field lets go of what the list had selected (the suggested name,
// when a file of that name is in the folder); the field of a panel not yet
// focused does not, and the panel would give the selected file instead.
inline void typeFileName(QFileDialog& dialog, const QString& name)
{
    for (const char* view : {"listView", "treeView"})
        if (auto* list = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(view)); list && list->selectionModel())
            list->selectionModel()->clearSelection();
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->setText(name);
    else dialog.selectFile(name);
}

// Runs `open` and answers the file panel it shows with `pick` (cancels when
// empty); gives the folder the panel started in. A question the panel asks
// about the pick (whether to replace a file) is answered No, and the panel
// then closed, so the test fails rather than waits for ever.
inline std::string answerFilePanel(const std::function<void()>& open, const QString& pick = {})
{
    QString started;
    QTimer questions;  // a timer does not fire again within its own call, so not `look`
    QObject::connect(&questions, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    questions.start(20);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            if (!started.isEmpty()) {
                dialog->reject();  // the pick was refused: nothing is hung
                continue;
            }
            started = dialog->directory().absolutePath();
            if (pick.isEmpty()) {
                dialog->reject();
            } else {
                typeFileName(*dialog, pick);
                static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
            }
        }
    });
    look.start(20);
    open();
    return started.toStdString();
}

// Names the user's own folders for the desktop, in the config folder
// XDG_CONFIG_HOME points at.
inline void writeUserFolders(const std::filesystem::path& config, const std::string& lines)
{
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << lines;
}

}  // namespace vt::test
