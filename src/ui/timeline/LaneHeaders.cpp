/*
 * Provides the column beside the timeline lanes: each lane's icon and title, and small icon
 * buttons. The buttons add items, open a menu or the effects popup, or toggle a hide or mute
 * setting in the project. setLanes and relevant project changes both call rebuild. rebuild drops
 * every button, creates them again from the current settings, widens the column if titles need it,
 * then places them right-aligned on their rows. Buttons are recreated rather than updated, so
 * their icons and tooltips always match the settings they were built from.
 */
#include "ui/timeline/LaneHeaders.h"

#include "ui/theme/Theme.h"
#include "ui/timeline/AddVideoItems.h"
#include "ui/timeline/EffectsPalette.h"
#include "ui/timeline/TimelineGeometry.h"
#include "ui/timeline/TimelineIcons.h"
#include "ui/timeline/TimelineMetrics.h"
#include "ui/timeline/TimelinePayload.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace vt {

TrackButton::TrackButton(QString symbol, bool on, QString help, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), on_(on)
{
    setToolTip(help);
    setAccessibleName(help);
    // Every track button is 19 by 18; placeButtons and neededWidth work from these widths.
    setFixedSize(19, 18);
    setCursor(Qt::ArrowCursor);
}

void TrackButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover_) {
        QColor ink = Theme::ink;
        ink.setAlphaF(0.1f);
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(back, ink);
    }
    // An off state draws in a red tint, an on state in the secondary text colour.
    const QColor color = on_ ? QColor(Theme::secondaryText) : QColor::fromRgbF(1.0f, 0.38f, 0.40f);
    TimelineIcons::draw(p, symbol_, QRectF(4.5, 4, 10, 10), color);
}

void TrackButton::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TrackButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

LaneHeaders::LaneHeaders(EditorModel& editor, std::function<void()> editLine, QWidget* parent)
    : QWidget(parent), editor_(editor), editLine_(std::move(editLine)), choose_(AddVideoItems::fileChooser(this)),
      width_(int(TimelineMetrics::headerWidth))
{
    setFixedWidth(width_);
    // The buttons show the project's lane settings, wherever they change.
    connect(&editor_, &EditorModel::projectChanged, this, [this] {
        const auto& p = editor_.project();
        if (shown_ != std::pair{p.tracks.value_or(TrackSettings{}), p.captionsVisible}) rebuild();
    });
}

void LaneHeaders::setLanes(std::vector<TimelineLane> lanes)
{
    // Equal lanes skip the rebuild.
    if (lanes == lanes_) return;
    lanes_ = std::move(lanes);
    rebuild();
}

QSize LaneHeaders::sizeHint() const
{
    return QSize(width_, int(std::ceil(TimelineMetrics::height(lanes_))));
}

std::vector<TrackButton*> LaneHeaders::buttons(const TimelineLane& lane) const
{
    std::vector<TrackButton*> out;
    // A linear scan over all buttons; the result keeps creation order, which placeButtons uses to
    // put the last-made button at the right edge.
    for (const auto& [l, b] : buttons_)
        if (l == lane) out.push_back(b);
    return out;
}

TrackButton* LaneHeaders::button(const TimelineLane& lane, QString symbol, bool on, QString help,
                                 std::function<void()> action)
{
    auto* b = new TrackButton(std::move(symbol), on, std::move(help), this);
    // The action is copied into the handler. The video and effects plus buttons pass an empty
    // action and connect a second handler of their own.
    connect(b, &QAbstractButton::clicked, this, [action] { action(); });
    buttons_.emplace_back(lane, b);
    return b;
}

void LaneHeaders::rebuild()
{
    // A click can lead here through flip and projectChanged while that button is still emitting;
    // deleteLater defers the deletion until control returns to the event loop.
    for (auto& [lane, b] : buttons_) b->deleteLater();
    buttons_.clear();
    // Recorded here so the projectChanged check compares against what the new buttons show.
    shown_ = std::pair{editor_.project().tracks.value_or(TrackSettings{}), editor_.project().captionsVisible};
    for (const TimelineLane& lane : lanes_) addButtons(lane);
    // The width is worked out only after the buttons exist, since it counts their widths;
    // placeButtons then uses it.
    width_ = std::max(int(TimelineMetrics::headerWidth), neededWidth());
    setFixedSize(sizeHint());
    placeButtons();
    update();
}

QFont LaneHeaders::titleFont() const
{
    QFont f = font();
    f.setPointSizeF(10.5);
    f.setWeight(QFont::Medium);
    return f;
}

// The title starts 28 points in (12 of padding, the 12-point icon and a
// gap); at least 2 points part it from the buttons, which keep 4 points
// from the column's edge. Large text may need more than the usual width.
int LaneHeaders::neededWidth() const
{
    const QFontMetricsF metrics(titleFont(), this);
    double widest = 0;
    for (const TimelineLane& lane : lanes_) {
        double buttons = 0;
        for (const TrackButton* b : this->buttons(lane)) buttons += b->width() + 1;
        // A 60-point title with two 19-point buttons needs 28 + 60 + 2 + 40 + 4 = 134.
        widest = std::max(widest, 28 + metrics.horizontalAdvance(QString::fromUtf8(lane.title())) + 2 + buttons + 4);
    }
    return int(std::ceil(widest));
}

void LaneHeaders::addButtons(const TimelineLane& lane)
{
    using K = TimelineLane::Kind;
    const TrackSettings t = editor_.project().tracks.value_or(TrackSettings{});
    // One pointer-to-member lets flip serve every toggle. The tooltip names what the click will
    // do: a hidden lane's button offers to show.
    const auto eye = [&](bool hidden, const char* hide, const char* show, bool TrackSettings::*flag) {
        button(lane, hidden ? "eye.slash" : "eye", !hidden, hidden ? show : hide, [this, flag] { flip(flag); });
    };
    const auto speaker = [&](bool muted, const char* mute, const char* unmute, bool TrackSettings::*flag) {
        button(lane, muted ? "speaker.slash" : "speaker.wave.2", !muted, muted ? unmute : mute,
               [this, flag] { flip(flag); });
    };
    switch (lane.kind) {
    case K::video: {
        // The menu is built fresh on each click and opened just below the button; exec runs until
        // the menu closes.
        TrackButton* add = button(lane, "plus", true, "Add a clip, or a video or photo on top", [] {});
        connect(add, &QAbstractButton::clicked, this, [this, add] {
            QMenu menu(this);
            AddVideoItems::fill(menu, editor_, choose_);
            menu.exec(add->mapToGlobal(QPoint(0, add->height())));
        });
        break;
    }
    case K::overlay:
        // Lanes with several rows get buttons only on row 0.
        if (lane.row != 0) break;
        button(lane, "plus", true, "Put a video or photo on top, at the playhead",
               [this] { AddVideoItems::addOverlay(editor_, choose_); });
        eye(t.overlaysHidden, "Hide overlays", "Show overlays", &TrackSettings::overlaysHidden);
        break;
    case K::captions: {
        const bool shown = editor_.project().captionsVisible;
        button(lane, "pencil", true, "Edit the caption line at the playhead (or double-click a line)",
               [this] { editLine_(); });
        button(lane, shown ? "eye" : "eye.slash", shown, shown ? "Hide captions" : "Show captions",
               [this] { flipCaptions(); });
        break;
    }
    // The hook lane has no buttons.
    case K::hook: break;
    case K::matchCut:
        button(lane, "plus", true, "Add a match cut at the playhead",
               [this] { editor_.place(TimelinePayload::matchCut(), editor_.currentTime()); });
        speaker(t.matchCutsMuted, "Turn the ticks off", "Turn the ticks back on", &TrackSettings::matchCutsMuted);
        eye(t.matchCutsHidden, "Hide match cuts", "Show match cuts", &TrackSettings::matchCutsHidden);
        break;
    case K::effects: {
        if (lane.row != 0) break;
        TrackButton* add = button(lane, "plus", true, "Add an effect at the playhead", [] {});
        connect(add, &QAbstractButton::clicked, this, [this, add] { showEffects(add); });
        speaker(t.effectsMuted, "Turn effect sounds off", "Turn effect sounds back on", &TrackSettings::effectsMuted);
        eye(t.effectsHidden, "Turn all effects off", "Turn effects back on", &TrackSettings::effectsHidden);
        break;
    }
    case K::audio:
        speaker(t.videoMuted, "Mute the video's sound", "Unmute the video's sound", &TrackSettings::videoMuted);
        break;
    case K::sounds:
        if (lane.row != 0) break;
        button(lane, "plus", true, "Add music, a sound effect or a recording at the playhead",
               [this] { AddVideoItems::addSound(editor_, choose_); });
        speaker(t.soundsMuted, "Mute added sounds", "Unmute added sounds", &TrackSettings::soundsMuted);
        break;
    case K::voice: speaker(t.voiceMuted, "Mute the voiceover", "Unmute the voiceover", &TrackSettings::voiceMuted); break;
    case K::music: speaker(t.musicMuted, "Mute the music", "Unmute the music", &TrackSettings::musicMuted); break;
    }
}

void LaneHeaders::placeButtons()
{
    // Right-aligned within the 4-point trailing padding, 1 point apart,
    // centred on the row.
    for (const TimelineLane& lane : lanes_) {
        const double top = TimelineGeometry::laneTop(lanes_, lane), h = TimelineMetrics::laneHeight(lane);
        const auto row = buttons(lane);
        // Walks the row backwards from 4 points inside the edge. With width 134, the last 19-wide
        // button goes at 111 and the one before at 91.
        int x = width_ - 4;
        for (auto it = row.rbegin(); it != row.rend(); ++it) {
            x -= (*it)->width();
            (*it)->move(x, int(top + (h - (*it)->height()) / 2));
            (*it)->show();
            x -= 1;
        }
    }
}

double LaneHeaders::buttonsLeft(const TimelineLane& lane) const
{
    // The leftmost button's x, or width_ - 4 when the lane has none; titles end 2 points before
    // this.
    double left = width_ - 4;
    for (const TrackButton* b : buttons(lane)) left = std::min(left, double(b->x()));
    return left;
}

void LaneHeaders::flip(bool TrackSettings::*flag)
{
    const TrackSettings before = editor_.project().tracks.value_or(TrackSettings{});
    TrackSettings after = before;
    // Only the one field changes; the rest of the settings are carried over.
    after.*flag = !(after.*flag);
    editor_.updateProject([&](Project& p) { p.tracks = after; });
    // The project is updated first, then the settings from before are recorded for undo.
    editor_.recordLanesUndo(before);
    // Changes to the video, sounds, music or voice mute fire timelineChanged. Every other flag,
    // including the match-cut and effect mutes, fires only timelineItemsChanged.
    const bool mix = before.videoMuted != after.videoMuted || before.soundsMuted != after.soundsMuted ||
                     before.musicMuted != after.musicMuted || before.voiceMuted != after.voiceMuted;
    if (mix)
        editor_.timelineChanged();
    else
        editor_.timelineItemsChanged();
}

void LaneHeaders::flipCaptions()
{
    // Caption visibility lives outside TrackSettings, so it is toggled in place and announced with
    // visualChanged, with no undo record from here.
    editor_.updateProject([](Project& p) { p.captionsVisible = !p.captionsVisible; });
    editor_.visualChanged();
}

// The popup's top-left goes 4 points right of the button and 8 points above its top, whatever size
// the palette takes.
void LaneHeaders::showEffects(QWidget* anchor)
{
    // Beside the button's trailing edge.
    EffectsPalette::popup(editor_, this, [anchor](QSize) { return anchor->mapToGlobal(QPoint(anchor->width() + 4, -8)); });
}

void LaneHeaders::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(titleFont());
    const QColor text = Theme::secondaryText;
    for (const TimelineLane& lane : lanes_) {
        const QString title = QString::fromUtf8(lane.title());
        // A lane with no title draws nothing here, not even its icon.
        if (title.isEmpty()) continue;
        const double top = TimelineGeometry::laneTop(lanes_, lane), h = TimelineMetrics::laneHeight(lane);
        TimelineIcons::draw(p, QString::fromUtf8(lane.icon()), QRectF(12, top + h / 2 - 6, 12, 12), text);
        p.setPen(text);
        // The title's own ink is centred in the lane: a lane may be lower
        // than the font's line, and centring that line would push a
        // descender past the lane's foot.
        const QRectF ink = QFontMetricsF(p.font()).tightBoundingRect(title);
        // Centres the ink box in the lane: top 100, height 24 and ink 10 tall with its top at -8
        // give a baseline of 100 + 7 + 8 = 115.
        const double baseline = top + (h - ink.height()) / 2 - ink.top();
        const double line = QFontMetricsF(p.font()).height();
        // The rectangle starts one ascent above that baseline, so AlignTop puts the text on it. It
        // ends 2 points before the buttons.
        p.drawText(QRectF(28, baseline - QFontMetricsF(p.font()).ascent(), buttonsLeft(lane) - 2 - 28, line), Qt::AlignTop | Qt::AlignLeft, title);
    }
}

}  // namespace vt
