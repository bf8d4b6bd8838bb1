/*
 * Builds the transcript dock's header row and keeps it current. refresh reads the project and the
 * editor and sets every control from them; it runs on four editor signals and whenever the dock
 * switches text mode through setTextMode. The pause threshold is stored in the project in seconds
 * and shown on a slider whose integer range maps linearly onto pauseMin to pauseMax. Wheel notches
 * and drags both write through setMaxPause. The actions menu is rebuilt each time it is about to
 * open, and the dock-level entries call the Actions callbacks.
 */
#include "ui/editor/TranscriptDockHeader.h"

#include "app/AppModel.h"
#include "editor/EditorModel.h"
#include "model/Word.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/SymbolButton.h"
#include "ui/editor/SymbolTextButton.h"
#include "ui/editor/TranscriptLegend.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/StepSlider.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/NumberText.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace vt::ui {
namespace {

// Bounds of the pause threshold in seconds: the slider's two ends, and the limits handed to
// steppedValue for wheel notches.
constexpr double pauseMin = 0.15, pauseMax = 1.5;
constexpr int pauseSteps = 1350;  // one step per millisecond

// Every threshold change goes through here: the project is updated, then timelineChanged is
// called, as the trim toggle also does.
void setMaxPause(EditorModel& editor, double seconds)
{
    editor.updateProject([seconds](Project& p) { p.maxPause = seconds; });
    editor.timelineChanged();
}

}  // namespace

// Lays out the title and counts on the left and the controls on the right, wires them to the
// editor, and fills the menu and the controls once before any signal arrives.
TranscriptDockHeader::TranscriptDockHeader(EditorModel& editor, AppModel* app, Actions actions, QWidget* parent)
    : QWidget(parent), editor_(editor), app_(app), actions_(std::move(actions))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 6);
    row->setSpacing(8);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    micIcon_ = new QLabel(this);
    micIcon_->setPixmap(EditorIcons::icon("mic.fill", QColor::fromRgbF(1.0f, 0.35f, 0.4f), 14).pixmap(14, 14));
    title_ = kit::label({}, 13, QFont::DemiBold, Theme::ink, this);
    titleRow->addWidget(micIcon_);
    titleRow->addWidget(title_);
    titleRow->addStretch(1);
    // Shortened with an ellipsis where the header is narrow.
    counts_ = kit::elidedLabel(Qt::ElideRight, 11, Theme::secondaryText, this);
    titleBlock->addLayout(titleRow);
    titleBlock->addWidget(counts_);
    row->addLayout(titleBlock);
    row->addStretch(1);
    row->addSpacing(8);

    legend_ = new TranscriptLegend(this);
    fillers_ = new SymbolTextButton("scissors", {}, CompactButton::Kind::secondary, this);
    fillers_->setToolTip(QStringLiteral("Cut um, uh and other fillers from the video"));
    connect(fillers_, &QPushButton::clicked, this, [this] { editor_.removeFillers(); });
    trim_ = new SymbolTextButton("waveform.path", tr("Trim pauses"), CompactButton::Kind::secondary, this);
    trim_->setToolTip(QStringLiteral("Shorten silences longer than the threshold"));
    // Flips trimming; refresh shows the checkmark, the primary look and the slider while it is on.
    connect(trim_, &QPushButton::clicked, this, [this] {
        editor_.updateProject([](Project& p) { p.trimPauses = !p.trimPauses; });
        editor_.timelineChanged();
    });
    // A notch moves the threshold by the hundredth of a second it is
    // written in; a drag moves it by milliseconds.
    slider_ = new StepSlider(
        [this](int direction) {
            const double now = editor_.project().maxPause;
            const double next = steppedValue(now, direction, 0.01, 0, 2, pauseMin, pauseMax);
            // When the step changes nothing, as at a bound, nothing is written or shown.
            if (next == now) return;
            setMaxPause(editor_, next);
            showPauseValue();
        },
        this);
    slider_->setRange(0, pauseSteps);
    slider_->setFixedWidth(70);
    // Without focus, clicking the slider does not take the keyboard from where it was.
    slider_->setFocusPolicy(Qt::NoFocus);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // Maps the slider linearly: a value of 675 gives 0.15 + 1.35 × 675 / 1350 = 0.825 s.
        // refresh sets the value under a signal blocker, so its own sync never reaches this
        // handler.
        setMaxPause(editor_, pauseMin + (pauseMax - pauseMin) * value / pauseSteps);
        showPauseValue();
    });
    more_ = new SymbolButton("ellipsis.circle", {26, 22}, 16, this);
    more_->setAccessibleName(tr("More transcript actions"));
    more_->setToolTip(QStringLiteral("More: edit the whole transcript, transcribe again, find Shorts"));
    menu_ = new QMenu(this);
    more_->setMenu(menu_);
    more_->setPopupMode(QToolButton::InstantPopup);
    // Rebuilt on every opening, so each entry's enabled state matches the selection, the cuts and
    // any run at that moment.
    connect(menu_, &QMenu::aboutToShow, this, &TranscriptDockHeader::refreshMenu);
    cancel_ = new CompactButton(tr("Cancel"), CompactButton::Kind::secondary, this);
    done_ = new CompactButton(tr("Done"), CompactButton::Kind::primary, this);
    connect(cancel_, &QPushButton::clicked, this, [this] { actions_.cancelText(); });
    connect(done_, &QPushButton::clicked, this, [this] { actions_.applyText(); });
    for (QWidget* w : std::initializer_list<QWidget*>{legend_, fillers_, trim_, slider_, more_, cancel_, done_})
        row->addWidget(w);

    // Any of these can change the title, the counts, the filler button or the pause controls.
    for (auto signal : {&EditorModel::projectChanged, &EditorModel::paragraphsChanged, &EditorModel::planChanged,
                        &EditorModel::unreadableClipsChanged})
        connect(&editor, signal, this, &TranscriptDockHeader::refresh);
    refreshMenu();
    refresh();
}

// Builds the counts line from the kept words and the output length. The seconds saved are added in
// parentheses only from half a second up: 3.4 s saved adds " (−3s)" after the length.
QString TranscriptDockHeader::countsLine(int keptWords, double outputLength, double savedSeconds)
{
    QString text = QString::number(keptWords) + " words · " + formatTime(outputLength);
    if (savedSeconds >= 0.5) {
        // An exact half second rounds to 0, which takes no minus sign.
        const QString whole = fixedText(savedSeconds, 0);
        text += (whole == QLatin1String("0") ? QStringLiteral(" (") : QStringLiteral(" (\u2212")) + whole + QStringLiteral("s)");
    }
    return text;
}

// Find Shorts needs a whole, unclipped source: no source range, no clips, and a source duration of
// at least 60.
bool TranscriptDockHeader::findShortsAllowed(const EditorModel& editor)
{
    const Project& p = editor.project();
    return !p.sourceRange && !p.clips && p.sourceDuration >= 60;
}

void TranscriptDockHeader::setTextMode(bool on)
{
    textMode_ = on;
    refresh();
}

void TranscriptDockHeader::refresh()
{
    const Project& p = editor_.project();
    const bool voice = editor_.voiceDrivesCaptions();
    // A voiceover title takes precedence over a translation, and both over the plain transcript;
    // the mic icon shows only for the voiceover.
    title_->setText(voice ? tr("Voiceover") : editor_.usesTranslation() ? tr("English translation") : tr("Transcript"));
    micIcon_->setVisible(voice);
    counts_->setFullText(countsLine(editor_.keptWordCount(), editor_.plan().outputLength(), editor_.savedSeconds()));
    const int fillers = editor_.fillerCount();
    fillers_->setText(fillers == 0 ? tr("No fillers") : QString::number(fillers) + tr(" fillers"));
    // Disabled at zero fillers, when there is nothing to cut.
    fillers_->setEnabled(fillers > 0);
    trim_->setSymbol(p.trimPauses ? "checkmark" : "waveform.path");
    trim_->setKind(p.trimPauses ? CompactButton::Kind::primary : CompactButton::Kind::secondary);
    slider_->setToolTip(QStringLiteral("Keep pauses up to ") + fixedText(p.maxPause, 2) + QStringLiteral("s"));
    {
        // Blocked so that setting the value from the project does not fire valueChanged and write
        // the rounded value back. A threshold of 0.5 s sets 350, from (0.5 − 0.15) / 1.35 × 1350.
        const QSignalBlocker block(slider_);
        slider_->setValue(static_cast<int>(std::lround((p.maxPause - pauseMin) / (pauseMax - pauseMin) * pauseSteps)));
    }
    // In text mode only Cancel and Done remain; the slider also needs trimming to be on.
    for (QWidget* w : std::initializer_list<QWidget*>{legend_, fillers_, trim_, more_}) w->setVisible(!textMode_);
    slider_->setVisible(!textMode_ && p.trimPauses);
    cancel_->setVisible(textMode_);
    done_->setVisible(textMode_);
}

void TranscriptDockHeader::showPauseValue()
{
    // The threshold is written only in the slider's tip, which a turn of the
    // wheel or a press closes: as the user moves it, the tip shows the value
    // it now has, at the slider.
    QToolTip::showText(slider_->mapToGlobal(QPoint(0, slider_->height() / 2)), slider_->toolTip(), slider_);
}

void TranscriptDockHeader::refreshMenu()
{
    // Starts from an empty menu each time, so no entry is added twice.
    menu_->clear();
    auto* edit = menu_->addAction(tr("Edit Selected Word"), this, [this] {
        if (const auto id = editor_.primarySelection()) editor_.beginEdit(*id);
    });
    // Editing needs a primary selected word; Restore All Cuts below needs at least one cut.
    edit->setEnabled(editor_.primarySelection().has_value());
    menu_->addAction(tr("Emphasize Selection"), this, [this] { editor_.toggleEmphasis(editor_.selection()); });
    menu_->addAction(tr("Cut Selection"), this, [this] { editor_.toggleDelete(editor_.selection()); });
    menu_->addSeparator();
    menu_->addAction(tr("Restore All Cuts"), this, [this] { editor_.restoreAll(); })->setEnabled(editor_.cutCount() > 0);
    menu_->addSeparator();
    menu_->addAction(tr("Edit Whole Transcript\u2026"), this, [this] { actions_.editWholeTranscript(); });
    // Disabled while a run goes; the dock refuses the call then as well.
    menu_->addAction(tr("Transcribe Again\u2026"), this, [this] { actions_.transcribeAgain(); })
        ->setEnabled(!editor_.retranscribing());
    auto* shorts = menu_->addAction(tr("Find Shorts in This Video\u2026"), this, [this] {
        if (app_) app_->findShorts(editor_.project());
    });
    // Needs both an app model, which the action calls, and a project that findShortsAllowed
    // accepts.
    shorts->setEnabled(app_ && findShortsAllowed(editor_));
}

}  // namespace vt::ui
