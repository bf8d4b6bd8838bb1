/*
 * Hosts the application's screens in one stacked widget and switches among them as the model's
 * screen, editor and clip source change. The processing view lives as long as this view; start
 * screens, the editor and the Shorts picker are made on demand and freed with deleteLater when
 * replaced or left. showScreen chooses the target page, then drops an editor or picker that is no
 * longer current or has lost its model, then decides whether to fade the new page in. The error
 * alert, shortcuts sheet and editor tips are overlays, each shown or closed from its own model
 * flag.
 */
#include "ui/shell/RootView.h"

#include "app/AppModel.h"
#include "editor/TranslationRunner.h"
#include "ui/editor/EditorView.h"
#include "ui/shell/EditorTips.h"
#include "ui/shell/ShortcutsSheet.h"
#include "ui/home/HomeView.h"
#include "ui/home/OnboardingView.h"
#include "ui/home/ProcessingView.h"
#include "ui/home/WelcomeBackView.h"
#include "ui/shorts/ClipsView.h"
#include "ui/theme/Motion.h"
#include "ui/theme/WarningAlert.h"
#include "ui/theme/WindowChrome.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QMessageBox>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vt {
namespace {

// Fade length in milliseconds.
constexpr int kFadeMs = 350;

}  // namespace

RootView::RootView(AppModel& app, QWidget* parent) : QWidget(parent), app_(app)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    processing_ = new ProcessingView(app, stack_);
    stack_->addWidget(processing_);
    layout->addWidget(stack_);

    // Tips follow the screen as well as their flag, so they go away when the editor screen is
    // left.
    connect(&app, &AppModel::screenChanged, this, &RootView::showScreen);
    connect(&app, &AppModel::editorChanged, this, &RootView::showScreen);
    connect(&app, &AppModel::clipSourceChanged, this, &RootView::showScreen);
    connect(&app, &AppModel::errorMessageChanged, this, &RootView::showAlert);
    connect(&app, &AppModel::showShortcutsChanged, this, &RootView::showSheet);
    connect(&app, &AppModel::showEditorTipsChanged, this, &RootView::showTips);
    connect(&app, &AppModel::screenChanged, this, &RootView::showTips);
    // Shows the right page and any pending error at once, before any signal arrives.
    showScreen();
    showAlert();
}

QWidget* RootView::currentScreen() const { return stack_->currentWidget(); }

bool RootView::reduceMotion() const { return Motion::reduced(); }
void RootView::setReduceMotion(bool reduce) { Motion::setReduced(reduce); }

HomeView* RootView::homeView() const { return qobject_cast<HomeView*>(start_); }

void RootView::enterStart(Screen screen)
{
    // A start screen of the same kind is reused only while it is current. Coming back to home from
    // the editor builds a fresh HomeView.
    if (start_ && startKind_ == screen && stack_->currentWidget() == start_) return;
    QWidget* fresh = screen == Screen::welcome      ? static_cast<QWidget*>(new WelcomeBackView(app_, stack_))
                     : screen == Screen::onboarding ? static_cast<QWidget*>(new OnboardingView(app_, stack_))
                                                    : static_cast<QWidget*>(new HomeView(app_, nullptr, stack_));
    // The new page is added and shown before the old one is removed, so removing the current page
    // never makes the stack jump to another page.
    stack_->addWidget(fresh);
    stack_->setCurrentWidget(fresh);
    if (start_) {
        stack_->removeWidget(start_);
        start_->deleteLater();
    }
    start_ = fresh;
    startKind_ = screen;
}

bool RootView::isFading() const { return fade_ && fade_->state() == QAbstractAnimation::Running; }

void RootView::fadeIn(QWidget* screen)
{
    if (fade_) fade_->stop();
    auto* effect = new QGraphicsOpacityEffect(screen);
    screen->setGraphicsEffect(effect);
    fade_ = new QPropertyAnimation(effect, "opacity", this);
    fade_->setDuration(kFadeMs);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    // The effect goes with the fade, so the screen draws plainly afterwards.
    connect(fade_, &QPropertyAnimation::finished, screen, [screen] { screen->setGraphicsEffect(nullptr); });
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

void RootView::showScreen()
{
    // Remembered so a fade or fade end happens only when the shown page really changes.
    QWidget* before = stack_->currentWidget();
    switch (app_.screen()) {
    case Screen::welcome:
    case Screen::onboarding:
    case Screen::home: enterStart(app_.screen()); break;
    case Screen::processing: stack_->setCurrentWidget(processing_); break;
    case Screen::editor:
        // Editor or clips screens with nothing to show fall back to home.
        if (!app_.editor()) {
            enterStart(Screen::home);
            break;
        }
        showEditor();
        break;
    case Screen::clips:
        if (!app_.clipSource()) {
            enterStart(Screen::home);
            break;
        }
        showClips();
        break;
    }
    // Leaving the editor (or closing its project) takes its screen and keys away.
    if (editor_ && (stack_->currentWidget() != editor_ || app_.editor() == nullptr)) {
        stack_->removeWidget(editor_);
        editor_->deleteLater();
        editor_ = nullptr;
    }
    // Leaving the picker (or changing its source) stops its preview and drops it.
    if (clips_ && (stack_->currentWidget() != clips_ || !app_.clipSource())) {
        stack_->removeWidget(clips_);
        clips_->deleteLater();
        clips_ = nullptr;
    }
    // Welcome, onboarding, home and the Shorts picker fade in; processing and the editor appear at once.
    QWidget* now = stack_->currentWidget();
    // Checked after the cleanup, so a picker just dropped is null and does not match.
    const bool fades = now == start_ || now == clips_;
    if (now != before && fades && !Motion::reduced()) fadeIn(now);
    // A screen that appears at once ends the fade of the one it replaces.
    else if (now != before && fade_) fade_->setCurrentTime(fade_->duration());
}

void RootView::showEditor()
{
    // Another project has been opened, so the old view is replaced rather than pointed at the new
    // model.
    if (editor_ && &editor_->model() != app_.editor()) {
        stack_->removeWidget(editor_);
        editor_->deleteLater();
        editor_ = nullptr;
    }
    if (!editor_) {
        editor_ = new ui::EditorView(*app_.editor(), &app_, stack_);
        // The translator runs the editor's jobs while its screen is shown.
        new TranslationRunner(*app_.editor(), editor_);
        stack_->addWidget(editor_);
    }
    stack_->setCurrentWidget(editor_);
}

void RootView::showClips()
{
    // A different source by id rebuilds the picker; the same source keeps it.
    if (clips_ && clips_->picker().source().id != app_.clipSource()->id) {
        stack_->removeWidget(clips_);
        clips_->deleteLater();
        clips_ = nullptr;
    }
    if (!clips_) {
        clips_ = new ui::ClipsView(app_, *app_.clipSource(), true, stack_);
        stack_->addWidget(clips_);
    }
    stack_->setCurrentWidget(clips_);
}

void RootView::showAlert()
{
    const auto& message = app_.errorMessage();
    if (!message) {
        if (alert_) alert_->close();
        return;
    }
    if (!alert_) {
        // A single alert is kept; a new message while it is open only changes its text.
        alert_ = new ui::WarningAlert(tr("Something went wrong"), tr("Something went wrong"), this);
        connect(alert_, &QMessageBox::finished, this, [this] {
            alert_->deleteLater();
            // alert_ is cleared before the flag is reset, so the showAlert that the reset triggers
            // finds no alert to close.
            alert_ = nullptr;
            if (app_.errorMessage()) app_.setErrorMessage(std::nullopt);
        });
    }
    alert_->setInformativeText(QString::fromStdString(*message));
    alert_->setDetailedText(QString::fromStdString(app_.errorDetail()));
    alert_->open();
}

void RootView::showSheet()
{
    if (!app_.showShortcuts()) {
        if (sheet_) sheet_->close();
        return;
    }
    // Already showing: a repeated request does nothing.
    if (sheet_) return;
    sheet_ = new ShortcutsSheet(this);
    connect(sheet_, &QDialog::finished, this, [this] {
        sheet_->deleteLater();
        // Cleared first, so the showSheet that setShowShortcuts(false) triggers finds no sheet to
        // close.
        sheet_ = nullptr;
        app_.setShowShortcuts(false);
    });
    sheet_->open();
}

void RootView::showTips()
{
    const bool wanted = app_.showEditorTips() && app_.screen() == Screen::editor && app_.editor();
    if (!wanted) {
        // deleteLater allows this to run from inside the tips' own close callback.
        if (tips_) tips_->deleteLater();
        tips_ = nullptr;
        return;
    }
    if (tips_) return;
    tips_ = new EditorTips([this] { app_.setShowEditorTips(false); }, this);
    // Covers the whole view; resizeEvent keeps it that size.
    tips_->setGeometry(rect());
    tips_->show();
    tips_->raise();
    // Focus makes key presses go to the tips first.
    tips_->setFocus();
}

void RootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintAurora(painter, rect());
}

void RootView::resizeEvent(QResizeEvent*)
{
    if (tips_) tips_->setGeometry(rect());
}

}  // namespace vt
