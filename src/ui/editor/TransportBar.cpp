/*
 * Lays out the editor's transport row: a segmented view picker with one checkable button per
 * transcript mode, a 30-pixel stack that shows either the waveform scrubber or the timeline zoom
 * bar, and a round play/pause button. Clicks only ask the EditorModel to change its mode or toggle
 * playback. The model's transcriptModeChanged and isPlayingChanged signals then call refresh,
 * which checks the matching segment, picks the stack's page and swaps the play symbol and its
 * texts. refresh also runs once at the end of construction, so the bar starts in step with the
 * model.
 */
#include "ui/editor/TransportBar.h"

#include "editor/EditorModel.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/SymbolButton.h"
#include "ui/editor/TimelineZoomBar.h"
#include "ui/editor/WaveformScrubber.h"
#include "ui/theme/GivingSpace.h"
#include "ui/theme/Theme.h"
#include "ui/theme/SegmentedLook.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

namespace vt::ui {
namespace {

// The round ink play/pause button.
class PlayButton : public SymbolButton {
public:
    explicit PlayButton(QWidget* parent) : SymbolButton("play.fill", {30, 30}, 13, parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // While pressed, the whole button (disc and glyph) draws at 75% opacity.
        if (isDown()) painter.setOpacity(0.75);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Theme::ink));
        painter.drawEllipse(QRectF(rect()));
        // The 13-pixel glyph is centred in the 30-pixel disc: (30 − 13) / 2 = 8.5 on each side.
        EditorIcons::draw(painter, symbol(), QRectF(8.5, 8.5, 13, 13), Theme::onInk);
    }
};

// A segment of the view picker: its usual side room where the bar has it,
// down to a few pixels beside its whole text where the bar is short.
class SegmentButton : public QPushButton {
public:
    // Side padding in pixels per side; the bar can shrink a segment from the usual padding down to
    // the least.
    static constexpr int leastPadding = 3, usualPadding = 9;

    SegmentButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        // A Preferred width lets the row squeeze the segment anywhere from sizeHint down to
        // minimumSizeHint, while the height stays fixed.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // QPushButton's own hint serves as the minimum, and the preferred size adds 2 × (9 − 3) = 12
    // pixels, the extra side room on both sides.
    QSize sizeHint() const override { return QPushButton::sizeHint() + QSize(2 * (usualPadding - leastPadding), 0); }
    QSize minimumSizeHint() const override { return QPushButton::sizeHint(); }
};

}  // namespace

TransportBar::TransportBar(EditorModel& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    // 10 between and at the sides where the bar has the room, less where a
    // small screen leaves it short, so the zoom bar's times still read whole.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(4);
    auto* segments = new QWidget(this);
    segments->setToolTip(tr("Edit the words, see the timed caption lines, or arrange effects on the timeline"));
    segments->setAccessibleName(tr("View"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    picker_ = new QButtonGroup(this);
    // Button ids are the modes' enum values, so refresh and the idClicked handler map between
    // button and mode by a plain cast.
    for (const auto& [mode, raw] : enumCases(TranscriptMode{})) {
        auto* button = new SegmentButton(QString::fromUtf8(raw.data(), static_cast<int>(raw.size())), segments);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont f = button->font();
        f.setPointSizeF(11);
        button->setFont(f);
        picker_->addButton(button, static_cast<int>(mode));
        segmentRow->addWidget(button);
    }
    SegmentedLook::apply(*picker_, SegmentButton::leastPadding);
    // The click only asks the model; the checked segment and the stack page follow when
    // transcriptModeChanged reaches refresh.
    connect(picker_, &QButtonGroup::idClicked, this,
            [this](int id) { editor_.setTranscriptMode(static_cast<TranscriptMode>(id)); });
    segments->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    place_ = new QStackedWidget(this);
    // Same height as the play button's 30-pixel disc.
    place_->setFixedHeight(30);
    scrubber_ = new WaveformScrubber(editor, place_);
    zoomBar_ = new TimelineZoomBar(editor, place_);
    place_->addWidget(scrubber_);
    place_->addWidget(zoomBar_);
    play_ = new PlayButton(this);
    // The new playback state comes back through isPlayingChanged, which swaps the symbol.
    connect(play_, &QToolButton::clicked, this, [this] { editor_.togglePlay(); });
    addGivingSpace(*row, 6);
    row->addWidget(segments);
    addGivingSpace(*row, 6);
    row->addWidget(place_, 1);
    addGivingSpace(*row, 6);
    row->addWidget(play_);
    addGivingSpace(*row, 6);
    connect(&editor, &EditorModel::transcriptModeChanged, this, &TransportBar::refresh);
    connect(&editor, &EditorModel::isPlayingChanged, this, &TransportBar::refresh);
    refresh();
}

// Whichever of the scrubber or the zoom bar the current mode shows.
QWidget* TransportBar::scrubberPlace() const { return place_->currentWidget(); }

void TransportBar::refresh()
{
    const TranscriptMode mode = editor_.transcriptMode();
    picker_->button(static_cast<int>(mode))->setChecked(true);
    // The timeline mode shows the zoom bar; every other mode shows the waveform scrubber.
    place_->setCurrentWidget(mode == TranscriptMode::timeline ? static_cast<QWidget*>(zoomBar_) : scrubber_);
    const bool playing = editor_.isPlaying();
    play_->setSymbol(playing ? "pause.fill" : "play.fill");
    play_->setToolTip(playing ? tr("Pause (Space)") : tr("Play (Space)"));
    play_->setAccessibleName(playing ? tr("Pause") : tr("Play"));
}

void TransportBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A one-pixel hairline along the bar's top edge is all this widget paints itself.
    painter.fillRect(QRectF(0, 0, width(), 1), QColor(Theme::hairline));
}

}  // namespace vt::ui
