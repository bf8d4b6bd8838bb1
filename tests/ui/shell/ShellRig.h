#pragma once
// The program's real window over a private data root, the way a user
// meets it: onboarding done, the home screen shown, and a project on a
// generated video that can be opened in the editor.

#include "app/AppTestSupport.h"

#include "model/ProjectStore.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/PlayerLayerView.h"
#include "ui/shell/AppCommands.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/theme/FilePanels.h"
#include "ui/theme/Theme.h"
#include "support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vt::test {

struct Shell {
    IsolatedHome home;
    AppModel app;
    MainWindow window{app};
    RootView& root = *window.rootView();
    AppCommands& commands = *window.commands();

    explicit Shell(AppModel::Services services = AppModel::defaultServices()) : app(std::move(services))
    {
        root.setReduceMotion(false);  // whatever an earlier test chose
        app.finishOnboarding();
        window.show();
    }
    // A project on a real silent video of `seconds`, open in the editor.
    void openProject(double seconds = 1)
    {
        Project project;
        project.name = "Trip";
        project.videoPath = makeClip(home.dir / "trip.mp4", std::nullopt, seconds).string();
        project.sourceDuration = seconds;
        ProjectStore::save(project);
        app.open(project);
        ASSERT_EQ(app.screen(), Screen::editor);
    }
    // Waits until the editor has read its media and built its player.
    bool waitForPlayer()
    {
        EditorModel* editor = app.editor();
        return editor && QTest::qWaitFor([&] { return !editor->isLoading() && !editor->isRefreshing(); }, vt::test::kHangCapMs);
    }
    // Seeks the open editor to `seconds` and puts the picture composed for
    // that moment in the preview, as the next display tick would; false when
    // none came.
    bool showPictureAt(double seconds)
    {
        EditorModel* editor = app.editor();
        if (!editor || !app.player()) return false;
        editor->seekExactly(seconds);
        if (!QTest::qWaitFor([&] { return std::abs(editor->currentTime() - seconds) < 0.01; }, vt::test::kHangCapMs)) return false;
        bool composed = false;
        app.player()->whenPictureReady([&] { composed = true; });
        if (!QTest::qWaitFor([&] { return composed; }, vt::test::kHangCapMs)) return false;
        root.editorScreen()->playerFrames()->poll();
        return true;
    }
    bool enabled(const char* title) const
    {
        QAction* action = commands.action(QString::fromUtf8(title));
        EXPECT_TRUE(action) << title;
        return action && action->isEnabled();
    }
    void trigger(const char* title)
    {
        QAction* action = commands.action(QString::fromUtf8(title));
        ASSERT_TRUE(action) << title;
        action->trigger();
    }
};

// The mean grey of a picture, 0 (black) to 255.
inline double meanLevel(const QImage& picture)
{
    const QImage small = picture.scaled(32, 32).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) sum += qGray(small.pixel(x, y));
    return sum / (small.width() * small.height());
}

// With VT_WINDOW_SHOTS=<prefix>, the screen as it stands in the look now
// applied is saved as <prefix>-<name>-<look>-<scale>.png for a person to
// look at.
inline void shootAs(const char* name, const char* look)
{
    const char* prefix = std::getenv("VT_WINDOW_SHOTS");
    if (!prefix) return;
    // Large text is asked for by font resolution; scaled, the widgets count 96.
    const int dpi = qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
    const int scale = int(std::lround(dpi * 100.0 / 96));
    QTest::qWait(800);  // entrances have played
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString("%1-%2-%3-%4.png").arg(prefix, name, look).arg(scale));
}

// The screen as it stands, in both looks.
inline void shoot(const char* name)
{
    if (!std::getenv("VT_WINDOW_SHOTS")) return;
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        shootAs(name, look);
    }
    Appearances::apply("system");
}

// Answers the next file dialog with `path` (or cancels it when empty), as a
// user would, while the command that opened it waits for the answer.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString path) : path_(std::move(path))
    {
        QObject::connect(&look_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                look_.stop();
                if (path_.isEmpty()) {
                    dialog->reject();
                } else {
                    // Typed into the name field: selecting in the list waits
                    // for the folder to be read.
                    typeFileName(*dialog, path_);
                    QMetaObject::invokeMethod(dialog, "accept");
                }
                // A dialog that refused the answer is closed, so the test fails
                // instead of waiting for ever.
                answered_ = !dialog->isVisible();
                if (dialog->isVisible()) dialog->reject();
            }
        });
        look_.start(20);
    }
    bool answered() const { return answered_; }

private:
    QString path_;
    QTimer look_;
    bool answered_ = false;
};

}  // namespace vt::test
