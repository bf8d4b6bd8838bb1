/*
 * The panel stacks a controls row, the unreadable-media note, a stage holding the video surface,
 * and the word look bar. Editor signals drive three refresh methods: refreshControls resyncs the
 * controls from the project and re-lays out the surface, refreshActivity drives the pill, and
 * refreshUnreadable drives the note. layoutSurface runs on every stage resize and on each control
 * refresh. It fits the surface to the output aspect, gives every full-size layer the surface's
 * rectangle and the same corner radius, centres the spinner and places the pill. The surface
 * widgets must exist before the first refresh, so the constructor builds them before it calls the
 * refresh methods.
 */
#include "ui/editor/PreviewPanel.h"

#include "ui/editor/BusySpinner.h"
#include "ui/editor/FullScreenPlayer.h"
#include "ui/editor/OpacityFade.h"
#include "ui/editor/PlayerLayerView.h"
#include "ui/editor/SafeAreaOverlay.h"
#include "ui/editor/SymbolButton.h"
#include "ui/editor/WordDragLayer.h"
#include "ui/editor/WordLookBar.h"
#include "ui/theme/Theme.h"
#include "ui/theme/SegmentedLook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {

// This order is the order of the format buttons; formats_ itself is indexed by each aspect's enum
// value.
constexpr std::array aspects{OutputAspect::vertical, OutputAspect::portrait, OutputAspect::square,
                             OutputAspect::landscape};
// The combo's items follow this order, and the activated handler maps an item index back through
// this array.
constexpr std::array reframes{ReframeMode::smart, ReframeMode::center, ReframeMode::fit};

// The explicit length lets a string_view that is not null-terminated convert correctly.
QString text(std::string_view raw) { return QString::fromUtf8(raw.data(), static_cast<int>(raw.size())); }

// `text` shortened with an ellipsis to `room`, keeping a closing " · N%"
// whole while there is room for it beside the ellipsis.
QString elidedKeepingPercent(const QString& text, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room) return text;
    static const QString dot = QStringLiteral(" \u00b7 ");
    // The last " · " is taken, so only the final segment is kept whole: "Stabilizing clip · 42%"
    // keeps " · 42%" and elides "Stabilizing clip" into the remaining room.
    const qsizetype cut = text.lastIndexOf(dot);
    const QString tail = cut < 0 ? QString() : text.mid(cut);
    const bool percent = tail.endsWith(QLatin1Char('%'));
    const int headRoom = room - metrics.horizontalAdvance(tail);
    // Without room for the percent beside an ellipsis the whole text gives way.
    if (!percent || headRoom < metrics.horizontalAdvance(QStringLiteral("\u2026")))
        return metrics.elidedText(text, Qt::ElideRight, std::max(room, 0));
    return metrics.elidedText(text.left(cut), Qt::ElideRight, headRoom) + tail;
}

// The hairline inside the surface's rounded edge, above everything in it.
class Rim : public QWidget {
public:
    // Clicks pass through the rim to the word drag layer below it.
    explicit Rim(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    double radius = 20;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(Theme::hairline), 1));
        // The half-pixel inset puts the 1-pixel line on pixel centres, just inside the widget's
        // edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

// The area the surface is fitted into; draws the surface's soft shadow.
class Stage : public QWidget {
public:
    explicit Stage(QWidget* parent) : QWidget(parent) {}
    QWidget* surface = nullptr;
    double radius = 20;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!surface) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Black at 0.2 spread over 16 points, 8 points down.
        const QRectF r = QRectF(surface->geometry()).translated(0, 8);
        // Each of the eight rings grows 2 points past the previous one, so the outermost reaches
        // 16 beyond the surface. Near the surface all eight overlap, and their alpha of 6 each
        // adds up to 48 out of 255.
        for (int i = 8; i >= 1; --i) {
            p.setBrush(QColor(0, 0, 0, 6));
            p.drawRoundedRect(r.adjusted(-i * 2, -i * 2, i * 2, i * 2), radius + i * 2, radius + i * 2);
        }
    }
};

// The capsule behind the activity pill.
class Pill : public QWidget {
public:
    explicit Pill(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::mediaScrim;
        fill.setAlphaF(0.62f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // A capsule on one line; wrapped onto more, a rounded box.
        const double radius = std::min(height() / 2.0, 12.0);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

SymbolButton* toggle(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new SymbolButton(symbol, {28, 24}, 15, parent);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

}  // namespace

PreviewPanel::PreviewPanel(EditorModel& editor, PlayerFrames* frames, QWidget* parent)
    : QWidget(parent), editor_(editor), frames_(frames)
{
    // The widgets are added top to bottom: controls, note, stage (the only one that stretches),
    // then the look bar.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(makeControls());
    // Wrapped, never cut: the names are what the user needs to find the files.
    unreadableNote_ = new QLabel(this);
    unreadableNote_->setWordWrap(true);
    // Plain text keeps file names from being read as rich-text markup.
    unreadableNote_->setTextFormat(Qt::PlainText);
    QFont noteFont = unreadableNote_->font();
    noteFont.setPointSizeF(11);
    unreadableNote_->setFont(noteFont);
    Appearances::setStyleSheet(unreadableNote_, [] {
        // HexArgb keeps the highlight colour's alpha in the style sheet, which a plain #rrggbb
        // name would drop.
        return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 6px 9px; }")
            .arg(QColor(Theme::ink).name(), QColor(Theme::highlight).name(QColor::HexArgb));
    });
    column->addWidget(unreadableNote_);
    // Must run before the stage is added to the column, because it creates stage_.
    makeSurface();
    column->addWidget(stage_, 1);
    lookBar_ = new WordLookBar(editor, this);
    column->addWidget(lookBar_, 0, Qt::AlignHCenter);

    // projectChanged is connected here and again below, so a project change refreshes both the
    // controls and the note.
    for (auto signal : {&EditorModel::projectChanged, &EditorModel::showSafeAreaChanged,
                        &EditorModel::selectionChanged, &EditorModel::isLoadingChanged})
        connect(&editor, signal, this, &PreviewPanel::refreshControls);
    for (auto signal : {&EditorModel::stabilizeProgressChanged, &EditorModel::audioProgressChanged,
                        &EditorModel::clipJobsChanged, &EditorModel::autoBusyChanged, &EditorModel::musicBusyChanged,
                        &EditorModel::isRefreshingChanged})
        connect(&editor, signal, this, &PreviewPanel::refreshActivity);
    for (auto signal : {&EditorModel::unreadableClipsChanged, &EditorModel::sourceChanged, &EditorModel::projectChanged})
        connect(&editor, signal, this, &PreviewPanel::refreshUnreadable);
    // The signals fire only on changes, so each refresh runs once here to show the starting state.
    refreshControls();
    refreshActivity();
    refreshUnreadable();
}

void PreviewPanel::refreshUnreadable()
{
    // One note for what is wrong with the media: clips left out, then clips
    // whose file ends early.
    QStringList notices;
    // Each notice is optional; absent ones are skipped, and the note hides when both are absent.
    for (const auto& notice : {editor_.unreadableClipsNotice(), editor_.endingEarlyNotice()})
        if (notice) notices << QString::fromStdString(*notice);
    unreadableNote_->setVisible(!notices.isEmpty());
    unreadableNote_->setText(notices.join(QLatin1Char('\n')));
    unreadableNote_->setAccessibleName(unreadableNote_->text());
}

QSizeF PreviewPanel::fittedSize(QSizeF area, OutputAspect aspect)
{
    const Size out = renderSize(aspect);
    // Subtracting 8 leaves 4 points of margin on each side; the floor of 1 keeps the scale
    // positive. For a 1080×1920 output in a 408×308 area, s = min(400/1080, 300/1920) = 0.15625,
    // giving 168.75×300.
    const double a = std::max(area.width() - 8, 1.0), b = std::max(area.height() - 8, 1.0);
    const double s = std::min(a / out.width, b / out.height);
    return {std::max(out.width * s, 1.0), std::max(out.height * s, 1.0)};
}

double PreviewPanel::cornerRadius(OutputAspect aspect, double surfaceWidth)
{
    const bool tall = aspect == OutputAspect::vertical || aspect == OutputAspect::portrait;
    // Tall formats scale with width: a 200-wide surface gets 16, and a 500-wide one is capped at
    // 34. Every other format gets 20.
    return tall ? std::min(surfaceWidth * 0.08, 34.0) : 20.0;
}

QString PreviewPanel::pillText(const EditorModel::Activity& activity)
{
    const QString base = QString::fromStdString(activity.text);
    // A missing, infinite or NaN progress shows the text alone.
    if (!activity.progress || !std::isfinite(*activity.progress)) return base;
    // The cast truncates, so 0.427 shows as 42%.
    return base + QStringLiteral(" \u00b7 ") + QString::number(static_cast<long long>(*activity.progress * 100)) + "%";
}

QToolButton* PreviewPanel::formatButton(OutputAspect aspect) const { return formats_[static_cast<int>(aspect)]; }

QWidget* PreviewPanel::makeControls()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* segments = new QWidget(bar);
    segments->setToolTip(tr("Output format"));
    segments->setAccessibleName(tr("Format"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto* group = new QButtonGroup(segments);
    // With an exclusive group, checking one format button unchecks the rest, which refreshControls
    // relies on.
    group->setExclusive(true);
    for (OutputAspect aspect : aspects) {
        auto* button = new QToolButton(segments);
        button->setText(text(json::enumText(aspect)));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont small = button->font();
        small.setPixelSize(11);
        button->setFont(small);
        group->addButton(button);
        segmentRow->addWidget(button);
        formats_[static_cast<int>(aspect)] = button;
        connect(button, &QToolButton::clicked, this, [this, aspect] { editor_.setAspect(aspect); });
    }
    SegmentedLook::apply(*group, 8);
    row->addWidget(segments);

    framing_ = new QComboBox(bar);
    framing_->setAccessibleName(tr("Framing"));
    framing_->setFocusPolicy(Qt::NoFocus);
    for (ReframeMode mode : reframes) framing_->addItem(text(json::enumText(mode)));
    framing_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on user choice, not on setCurrentIndex, so refreshControls does not
    // feed back into setReframe.
    connect(framing_, &QComboBox::activated, this,
            [this](int index) { editor_.setReframe(reframes[static_cast<std::size_t>(index)]); });
    row->addWidget(framing_);
    row->addStretch(1);

    captions_ = toggle("captions.bubble", QStringLiteral("Show captions"), bar);
    connect(captions_, &QToolButton::clicked, this, [this] {
        // The project's flag is flipped rather than read from the button, and refreshControls then
        // sets the check mark from the project.
        editor_.updateProject([](Project& p) { p.captionsVisible = !p.captionsVisible; });
        editor_.visualChanged();
    });
    safe_ = toggle("rectangle.dashed", QStringLiteral("Show TikTok / Reels UI safe zones"), bar);
    connect(safe_, &QToolButton::clicked, this, [this] { editor_.setShowSafeArea(!editor_.showSafeArea()); });
    fullScreen_ = toggle("arrow.up.left.and.arrow.down.right", QStringLiteral("Play Full Screen (Shift+Ctrl+F)"), bar);
    connect(fullScreen_, &QToolButton::clicked, this,
            [this] { FullScreenPlayer::show(editor_, frames_, videoFrame()); });
    // Full screen stays a plain button: it acts, and has no state to show.
    for (SymbolButton* b : {captions_, safe_}) b->setCheckable(true);
    row->addWidget(captions_);
    row->addWidget(safe_);
    row->addWidget(fullScreen_);
    return bar;
}

void PreviewPanel::makeSurface()
{
    auto* stage = new Stage(this);
    stage_ = stage;
    stage_->setMinimumHeight(220);
    surface_ = new QWidget(stage_);
    stage->surface = surface_;
    // Siblings stack in creation order: the player at the bottom, then the drag layer, safe zones,
    // spinner and pill, with the rim created last so it lies on top.
    player_ = new PlayerLayerView(frames_, surface_);
    drag_ = new WordDragLayer(editor_, surface_);
    safeArea_ = new SafeAreaOverlay(surface_);
    spinner_ = new BusySpinner(32, Theme::onMedia, surface_);
    pill_ = new Pill(surface_);
    pill_->setObjectName(QStringLiteral("activityPill"));
    auto* pillRow = new QHBoxLayout(pill_);
    pillRow->setContentsMargins(9, 5, 9, 5);
    pillRow->setSpacing(6);
    pillSpinner_ = new BusySpinner(12, Theme::onMedia, pill_);
    pillLabel_ = new QLabel(pill_);
    QFont f = pillLabel_->font();
    f.setPointSizeF(11);
    f.setWeight(QFont::Medium);
    pillLabel_->setFont(f);
    QPalette palette = pillLabel_->palette();
    palette.setColor(QPalette::WindowText, Theme::onMedia);
    pillLabel_->setPalette(palette);
    pillRow->addWidget(pillSpinner_);
    pillRow->addWidget(pillLabel_);
    // The pill comes and goes with a short fade, a moment after the work does.
    pillFade_ = new OpacityFade(pill_, false, 350, 200, QEasingCurve::InQuad);
    rim_ = new Rim(surface_);
    // The stage has no layout for the surface, so its resize events are watched to re-fit it by
    // hand.
    stage_->installEventFilter(this);
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, not consumed, so the stage still handles its own resize.
    if (watched == stage_ && event->type() == QEvent::Resize) layoutSurface();
    return QWidget::eventFilter(watched, event);
}

void PreviewPanel::layoutSurface()
{
    const OutputAspect aspect = editor_.project().aspect;
    const QSizeF fitted = fittedSize(stage_->size(), aspect);
    // Sizes are rounded to whole pixels; the integer division then centres the surface to within
    // one pixel.
    const QSize size(static_cast<int>(std::round(fitted.width())), static_cast<int>(std::round(fitted.height())));
    surface_->setGeometry(QRect(QPoint((stage_->width() - size.width()) / 2, (stage_->height() - size.height()) / 2), size));
    const double radius = cornerRadius(aspect, size.width());
    // stage_ and rim_ are created as Stage and Rim in makeSurface, which these casts rely on.
    static_cast<Stage*>(stage_)->radius = radius;
    static_cast<Rim*>(rim_)->radius = radius;
    player_->setCornerRadius(radius);
    safeArea_->setCornerRadius(radius);
    for (QWidget* layer : std::initializer_list<QWidget*>{player_, drag_, safeArea_, rim_}) layer->setGeometry(surface_->rect());
    spinner_->move((size.width() - spinner_->width()) / 2, (size.height() - spinner_->height()) / 2);
    // The pill's room depends on the surface width, so it is re-fitted on every layout.
    placePill();
    stage_->update();
}

std::optional<QRect> PreviewPanel::videoFrame() const
{
    if (!surface_->isVisible() || surface_->size().isEmpty()) return std::nullopt;
    // The position is mapped to the surface's top-level window, whatever panels lie between them.
    return QRect(surface_->mapTo(surface_->window(), QPoint(0, 0)), surface_->size());
}

void PreviewPanel::refreshControls()
{
    const Project& p = editor_.project();
    // Only one format button is set here; the exclusive group clears the previous one.
    formatButton(p.aspect)->setChecked(true);
    framing_->setCurrentIndex(static_cast<int>(p.reframe));
    framing_->setToolTip(p.faceTrack ? tr("Follow face keeps the speaker centered using on-device face tracking.")
                                     : tr("No face found; Follow face will center the frame."));
    captions_->setChecked(p.captionsVisible);
    safe_->setChecked(editor_.showSafeArea());
    safeArea_->setVisible(editor_.showSafeArea());
    spinner_->setVisible(editor_.isLoading());
    lookBar_->setVisible(!editor_.selection().empty());
    // The aspect may have changed, so the surface is re-fitted.
    layoutSurface();
}

void PreviewPanel::refreshActivity()
{
    const auto activity = editor_.activity();
    // With no activity the pill fades out and keeps its last text while it fades.
    pillFade_->setShown(activity.has_value());
    if (!activity) return;
    pillSpinner_->setProgress(activity->progress);
    // placePill reads the full text back from the accessible name, so the name must be set before
    // it runs.
    pill_->setAccessibleName(pillText(*activity));
    placePill();
}

// At the top right corner, 10 in from the edges, on one line: a pill of
// several lines would cover the speaker. On a preview narrower than that
// line the text is shortened with an ellipsis before its percent, which
// stays whole. The whole text is the pill's accessible name.
void PreviewPanel::placePill()
{
    // The room is 10 points in from each side. The label gets that room minus the layout's 9-point
    // margins on each side, the spinner's width and the 6-point spacing.
    const int room = std::max(surface_->width() - 20, 0);
    const QMargins m = pill_->layout()->contentsMargins();
    const int labelRoom = room - m.left() - m.right() - pillSpinner_->width() - pill_->layout()->spacing();
    pillLabel_->setText(elidedKeepingPercent(pill_->accessibleName(), pillLabel_->fontMetrics(), labelRoom));
    pill_->adjustSize();
    // When the pill is wider than the room, the floor of 10 keeps its left edge 10 points inside
    // the surface.
    pill_->move(std::max(surface_->width() - pill_->width() - 10, 10), 10);
}

}  // namespace vt::ui
