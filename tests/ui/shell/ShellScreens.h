#pragma once
// The shell's window on its home screen, or its editor on a project with
// words and its tips put away; its shown buttons by their text; a turn of
// the wheel as the window system delivers it; and a way to let pending
// layouts and repaints run.

#include "ShellRig.h"

#include "editor/EditorModel.h"
#include "support/TimedWords.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/home/LanguageStep.h"
#include "ui/home/OnboardingView.h"
#include "ui/shell/EditorTips.h"

#include "ui/theme/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <optional>

namespace vt::test {

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// A wheel turn at `inWindow` of `window`: `angle` eighths of a degree (120 a
// notch), `pixels` as a touchpad gives them. It goes to the widget under the
// pointer and up through its parents until one takes it. turnWheel turns
// it at the centre of `over`.
inline void turnWheelAt(QWidget& window, QPoint inWindow, QPoint angle, QPoint pixels = {})
{
    QWidget* target = window.childAt(inWindow);
    if (!target) target = &window;
    QWheelEvent event(target->mapFrom(&window, QPointF(inWindow)), window.mapToGlobal(QPointF(inWindow)), pixels, angle,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
    settle();
}

inline void turnWheel(QWidget& over, QPoint angle, QPoint pixels = {})
{
    turnWheelAt(*over.window(), over.mapTo(over.window(), over.rect().center()), angle, pixels);
}

inline const QPoint kNotchDown(0, -120), kNotchUp(0, 120);

// The home screen shown whole: the window on screen, its entrance played.
inline bool showHome(Shell& shell)
{
    if (!QTest::qWaitForWindowExposed(&shell.window, kHangCapMs)) return false;
    shell.app.setScreen(Screen::home);
    return waitFor([&] { return !shell.root.isFading(); });
}

// Closes the editor's tips where they show, as their button does; false
// when they are still there after the cap.
inline bool closeEditorTips(Shell& shell)
{
    if (EditorTips* tips = shell.root.editorTips()) tips->findChild<QAbstractButton*>()->click();
    return waitFor([&] { return !shell.root.editorTips(); });
}

// Opens a project on a real silent video of `seconds` with a short spoken
// line, in the editor with its tips closed, on the inspector's `tab` when
// one is given.
inline EditorModel& openTalk(Shell& shell, double seconds, std::optional<InspectorTab> tab = std::nullopt)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shell.window, kHangCapMs));
    Project project;
    project.name = "Talk";
    project.videoPath = makeClip(shell.home.dir / "talk.mp4", std::nullopt, seconds).string();
    project.sourceDuration = seconds;
    double t = 0.2;
    for (const char* text : {"Coffee", "at", "home", "is", "the", "best"}) {
        project.words.push_back(timedWord(text, t, t + 0.3));
        t += 0.5;
    }
    ProjectStore::save(project);
    shell.app.open(project);
    EXPECT_TRUE(closeEditorTips(shell));
    EditorModel& editor = shell.root.editorScreen()->model();
    if (tab) editor.setInspectorTab(*tab);
    settle();
    return editor;
}

// Lays a still picture, saved in the shell's home, over the open video at
// `at` seconds, as a user adds a photo as B-roll; false when it could not
// be saved or added.
inline bool addStillOverlay(Shell& shell, EditorModel& editor, double at)
{
    QImage still(320, 180, QImage::Format_RGB32);
    still.fill(QColor(40, 120, 140));
    const std::string photo = (shell.home.dir / "still.png").string();
    if (!still.save(QString::fromStdString(photo))) return false;
    editor.addOverlay(photo, at);
    return editor.project().brolls && !editor.project().brolls->empty();
}

// Opens a project on a real video of 56 s whose words run in twenty short
// paragraphs, so the transcript is far longer than the dock, in the editor
// with its player built and its tips closed.
inline Project openLongTalk(Shell& shell)
{
    Project project;
    project.name = "Long";
    project.videoPath = makeClip(shell.home.dir.path() / "long.mp4", std::nullopt, 56).string();
    project.sourceDuration = 56;
    for (int p = 0; p < 20; ++p)
        for (int w = 0; w < 6; ++w) {
            const double start = p * 2.75 + w * 0.1;
            project.words.push_back(timedWord("word" + std::to_string(p) + "x" + std::to_string(w), start, start + 0.09));
        }
    ProjectStore::save(project);
    shell.app.open(project);
    EXPECT_TRUE(shell.waitForPlayer());
    EXPECT_TRUE(closeEditorTips(shell));
    return project;
}

// The shown button of the window whose text holds `text`; none when absent.
inline QAbstractButton* shownButton(QWidget& window, const QString& text)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->window() == &window && b->text().contains(text)) return b;
    return nullptr;
}

// Shows `window` and takes its first-start screens on to the language step,
// once its entrance has ended: the step, or null when it does not come.
inline LanguageStep* openLanguageStep(MainWindow& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kHangCapMs)) return nullptr;
    auto* onboarding = qobject_cast<OnboardingView*>(window.rootView()->startScreen());
    if (!onboarding) return nullptr;
    onboarding->go(1);
    if (!waitFor([&] { return !onboarding->stepView()->graphicsEffect(); })) return nullptr;
    return qobject_cast<LanguageStep*>(onboarding->stepView());
}

}  // namespace vt::test
