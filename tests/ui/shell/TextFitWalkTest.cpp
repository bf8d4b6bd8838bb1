#include "TextFitWalk.h"

#include "app/AppTestSupport.h"
#include "editor/EditorModel.h"
#include "model/ProjectStore.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/FullScreenPlayer.h"
#include "ui/editor/PreviewPanel.h"
#include "ui/editor/ScriptPicker.h"
#include "ui/editor/TranscribeAgainSheet.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/TranscriptDockHeader.h"
#include "ui/editor/TranscriptLegend.h"
#include "ui/home/AIStatusButton.h"
#include "ui/home/FormChooser.h"
#include "ui/home/HomeView.h"
#include "ui/home/NewProjectCard.h"
#include "ui/home/OnboardingView.h"
#include "ui/home/ProjectActions.h"
#include "ui/home/ScriptSheet.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/InspectorPanel.h"
#include "ui/inspector/PressableButton.h"
#include "ui/inspector/StyleBrowserView.h"
#include "ui/inspector/StopSlider.h"
#include "ui/inspector/StyleEditorView.h"
#include "ui/shell/AppCommands.h"
#include "ui/timeline/EffectsPalette.h"
#include "ui/timeline/PaletteChip.h"
#include "ui/shell/EditorTips.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/shell/ShortcutsSheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

void closeDialogs()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
    QCoreApplication::processEvents();
}

// Answers the next save panel with `file`.
struct SavePanelAnswer {
    QTimer watch;
    explicit SavePanelAnswer(const std::filesystem::path& file)
    {
        QObject::connect(&watch, &QTimer::timeout, [file] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    dialog->selectFile(QString::fromStdString(file.string()));
                    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
                }
        });
        watch.start(20);
    }
};

void walkStart(Walk& w)
{
    auto* onboarding = qobject_cast<OnboardingView*>(w.root().startScreen());
    ASSERT_TRUE(onboarding);
    for (int step : {0, 1, 2}) {
        onboarding->go(step);
        ASSERT_TRUE(test::waitFor([&] { return !onboarding->stepView()->graphicsEffect(); }));
        if (step == 1) {
            // The answer with the most below it: the caption script and the model's download.
            for (QPushButton* row : onboarding->stepView()->findChildren<QPushButton*>())
                if (row->accessibleName().startsWith("Hinglish")) row->click();
            // The download starts at 0 and then reports the 42.7% it holds at.
            ASSERT_TRUE(test::waitFor([&] { return w.app->modelDownloadProgress().value_or(0) > 0.4; }));
        }
        w.look("onboarding step " + std::to_string(step));
    }
    w.app->finishOnboarding();
    w.look("home");
    w.app->setScreen(Screen::welcome);
    w.look("welcome back");
    w.app->enterProjects();
    HomeView* home = w.root().homeView();
    ASSERT_TRUE(home);
    home->newProjectCard()->showScripts();
    ASSERT_TRUE(test::waitFor([&] { return home->newProjectCard()->scriptSheet() && home->newProjectCard()->scriptSheet()->isVisible(); }));
    w.look("home script sheet");
    closeDialogs();
}

// Runs the named item of a project's actions menu on the home screen.
void chooseAction(HomeView& home, const Project& project, const QString& title)
{
    QMenu menu;
    home.actions(project).addTo(menu);
    for (QAction* action : menu.actions())
        if (action->text() == title) return action->trigger();
    ADD_FAILURE() << "no item " << title.toStdString();
}

// The home screen's popovers and the dialogs of a project's menu.
void walkHomeDialogs(Walk& w, const Project& project)
{
    HomeView* home = w.root().homeView();
    ASSERT_TRUE(home);
    for (FormChooser* chooser : {home->newProjectCard()->languageChooser(), home->newProjectCard()->styleChooser()}) {
        chooser->click();
        ASSERT_TRUE(test::waitFor([&] { return chooser->popup()->isVisible(); }));
        w.look("home " + chooser->accessibleName().toStdString() + " chooser");
        chooser->popup()->hide();
    }
    home->aiButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return home->aiButton()->infoShown(); }));
    w.look("home AI status");
    home->aiButton()->info()->hide();
    chooseAction(*home, project, QString::fromUtf8("Rename\u2026"));
    ASSERT_TRUE(test::waitFor([&] { return home->renameDialog() && home->renameDialog()->isVisible(); }));
    w.look("home rename dialog");
    closeDialogs();
    chooseAction(*home, project, QString::fromUtf8("Delete\u2026"));
    ASSERT_TRUE(test::waitFor([&] { return home->deleteDialog() && home->deleteDialog()->isVisible(); }));
    w.look("home delete dialog");
    closeDialogs();
}

void walkImport(Walk& w)
{
    w.app->setEngine(TranscriptionEngine::whisper);
    w.app->importVideo(test::makeClip(w.home.dir / kExportName, std::nullopt, 1));
    ASSERT_TRUE(test::waitFor([&] { return w.app->processing() && w.app->processing()->step >= 1; }));
    w.look("import progress");
}

void walkEditor(Walk& w, const Project& project)
{
    ui::EditorView* editor = w.openEditor(project);
    ASSERT_TRUE(editor);
    EditorModel& model = editor->model();
    // An edited look shows the "Edited" badge beside the name; the safe
    // zones show their labels over the picture.
    model.styleBinding(&CaptionStyle::fontSize).set(model.project().style.fontSize + 8);
    model.setShowSafeArea(true);
    auto* inspector = editor->findChild<ui::InspectorPanel*>();
    ASSERT_TRUE(inspector);
    for (const auto& [tab, name] : enumCases(InspectorTab{})) {
        model.setInspectorTab(tab);
        w.look("editor " + std::string(name));
        // At the usual text size every panel fits the inspector's ideal
        // width; only large text may widen it.
        if (fontScalePercent() <= 100) {
            EXPECT_LE(inspector->minimumSizeHint().width(), 390) << name;
        }
    }
    auto* exportView = editor->findChild<ui::ExportView*>();
    ASSERT_TRUE(exportView);
    // The export panel's manual settings, with each end of its sliders
    // chosen (the chosen stop's label is drawn bolder).
    model.setInspectorTab(InspectorTab::exportTab);
    exportView->parts().manualMode->click();
    ASSERT_TRUE(test::waitFor([&] { return exportView->parts().manualBlock->isVisible(); }));
    for (ui::StopSlider* stops : {exportView->parts().resolution, exportView->parts().frameRate})
        for (int stop : {0, stops->slider()->maximum()}) {
            stops->slider()->setValue(stop);
            w.look("editor export manual " + stops->slider()->accessibleName().toStdString() + " " + std::to_string(stop));
        }
    exportView->parts().autoMode->click();
    // After an export to a long file name the panel shows it with its button.
    {
        SavePanelAnswer answer(w.home.dir / kExportName);
        exportView->parts().exportButton->click();
        ASSERT_TRUE(test::waitFor([&] { return exportView->parts().fileRow->isVisible(); }));
    }
    w.look("editor export done");

    model.setInspectorTab(InspectorTab::styles);
    editor->findChild<ui::StyleBrowserView*>()->parts().writing->click();
    ASSERT_TRUE(test::waitFor([&] { return editor->findChild<ui::ScriptPicker*>() && editor->findChild<ui::ScriptPicker*>()->isVisible(); }));
    w.look("editor caption writing sheet");
    closeDialogs();

    editor->dock()->transcribeAgain();
    ASSERT_TRUE(test::waitFor([&] { return editor->dock()->transcribeAgainSheet() && editor->dock()->transcribeAgainSheet()->isVisible(); }));
    w.look("editor transcribe again sheet");
    closeDialogs();

    model.setInspectorTab(InspectorTab::customize);
    auto* customize = editor->findChild<ui::StyleEditorView*>();
    ASSERT_TRUE(customize);
    customize->openSaveDialog();
    w.look("editor save as style dialog");
    closeDialogs();

    editor->dock()->header()->legend()->click();
    w.look("editor transcript legend");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_Escape);

    // The dock's other views, and the timeline's effects palette.
    for (TranscriptMode mode : {TranscriptMode::subtitle, TranscriptMode::timeline}) {
        model.setTranscriptMode(mode);
        w.look("editor dock " + std::string(json::enumText(mode)));
    }
    EffectsPalette::popup(model, editor, [editor](QSize size) { return editor->mapToGlobal(QPoint(200, editor->height() - size.height())); });
    ASSERT_TRUE(test::waitFor([] { return QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible(); }));
    w.look("editor effects palette");
    // Each chip's title shows at its full size: none is shrunk to fit.
    for (const test::DrawnText& drawn : test::drawnTexts(*QApplication::activePopupWidget()))
        if (qobject_cast<PaletteChip*>(drawn.widget.data())) {
            EXPECT_DOUBLE_EQ(drawn.font.pointSizeF(), 11.5) << drawn.text.toStdString();
        }
    QApplication::activePopupWidget()->close();
    model.setTranscriptMode(TranscriptMode::transcription);

    // On the shortest window the preview is narrower than the activity
    // pill's one line: the pill keeps inside the picture.
    {
        const QSize before = w.window->size();
        w.window->resize(before.width(), w.window->minimumHeight());
        model.setStabilizeProgress(0.42);
        auto* pill = editor->preview()->pill();
        ASSERT_TRUE(test::waitFor([&] { return pill->isVisible(); }));
        const QLabel* text = editor->preview()->pillLabel();
        const int oneLine = text->fontMetrics().horizontalAdvance(pill->accessibleName()) + 40;
        EXPECT_GT(oneLine, pill->parentWidget()->width() - 20) << "the preview is not narrow enough to show the fault";
        w.look("editor activity on a narrow preview");
        model.setStabilizeProgress(std::nullopt);
        w.window->resize(before);
    }

    w.window->commands()->action("Play Full Screen")->trigger();
    ASSERT_TRUE(test::waitFor([] { return ui::FullScreenPlayer::current() && ui::FullScreenPlayer::current()->isVisible(); }));
    w.look("full-screen player");
    ui::FullScreenPlayer::current()->close();

    model.setRetranscribeError(std::string("The on-device speech engine couldn't transcribe this audio (no details from the system)."));
    ASSERT_TRUE(test::waitFor([&] { return editor->dock()->findChild<QMessageBox*>() && editor->dock()->findChild<QMessageBox*>()->isVisible(); }));
    w.look("editor transcribe again error");
    closeDialogs();

    w.window->commands()->action("Keyboard Shortcuts")->trigger();
    ASSERT_TRUE(test::waitFor([&] { return w.root().shortcutsSheet() && w.root().shortcutsSheet()->isVisible(); }));
    w.look("shortcuts sheet");
    closeDialogs();

    w.app->setShowEditorTips(true);
    ASSERT_TRUE(test::waitFor([&] { return w.root().editorTips() && w.root().editorTips()->isVisible(); }));
    for (int step = 0; step < 3; ++step) {
        w.look("editor tips " + std::to_string(step));
        w.root().editorTips()->forwardButton()->click();
    }

    w.app->setErrorMessage(std::string("The file could not be read because it is not a video this computer can open."));
    ASSERT_TRUE(test::waitFor([&] { return w.root().alert() && w.root().alert()->isVisible(); }));
    w.look("alert");
    closeDialogs();
}

// A project whose video has no speech: the transcript says so, and offers
// to record a voiceover, in the dock the window's usual height leaves.
void walkNoSpeech(Walk& w)
{
    w.app->closeEditor();
    Project silent;
    silent.name = "Silent";
    silent.videoPath = test::makeClip(w.home.dir / "silent.mp4", std::nullopt, 2).string();
    silent.sourceDuration = 2;
    ProjectStore::save(silent);
    w.app->open(silent);
    ui::EditorView* editor = w.root().editorScreen();
    ASSERT_TRUE(editor);
    if (EditorTips* tips = w.root().editorTips()) tips->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(test::waitFor([&] { return !w.root().editorTips() && editor->dock()->content() == editor->dock()->emptyState(); }));
    w.look("editor no speech");
}

void walkShorts(Walk& w, const Project& project)
{
    w.app->closeEditor();
    w.app->findShorts(project);
    ASSERT_TRUE(test::waitFor([&] { return w.root().clipsScreen() && w.root().clipsScreen()->isVisible(); }));
    w.look("Shorts picker");
}

// Every screen, sheet and dialog, in light and dark, shows each label's and
// button's text whole: nothing cut at a side, clipped at the descenders or
// drawn over the next row, and no tile's name shrunk below its
// neighbours'. The ctest entries "TextFit.LargeText" and
// "TextFit.LargeTextUnscaled" run it again with text half again as large,
// as a desktop's 150 % and a large-text setting make it.
TEST(TextFit, EveryScreenShowsItsTextWhole)
{
    for (const char* appearance : {"light", "dark"}) {
        SCOPED_TRACE(std::string(appearance) + " at " + scaleName() + "%");
        Walk w(appearance);
        const Project project = w.project();
        walkStart(w);
        walkHomeDialogs(w, project);
        walkEditor(w, project);
        walkNoSpeech(w);
        walkShorts(w, project);
        w.app->closeClips(std::nullopt);
        walkImport(w);
        EXPECT_GT(w.timelineTexts, 0) << "the walk never saw the timeline";
        for (const auto& [screen, misfits] : w.found) EXPECT_TRUE(misfits.isEmpty()) << screen << ":\n  " << misfits.join("\n  ").toStdString();
    }
}

}  // namespace
}  // namespace vt
