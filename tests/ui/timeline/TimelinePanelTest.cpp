/*
 * Drives TimelinePanel and the widgets it opens through an EditorUiRig's EditorModel. Covered are
 * the lane list and zoom scale, lane-header buttons that hide and mute, the caption-line, clip and
 * sound context bars, toolbar chips, the effects palette popup, pinch zoom and playhead following.
 * Most tests act as a user would, with QTest clicks, keys and native gesture events, then read the
 * result back from the project, the undo depth or the panel's own accessors. Static helpers such
 * as TimelinePanel::stats, pinchZoom and the SoundBar level and fade functions are checked on
 * plain values. PanelRig serves every later namespace block here, since reopening the anonymous
 * namespace in one file reopens the same namespace.
 */
#include "support/SliderKnob.h"
#include "ui/editor/EditorUiRig.h"
#include "ui/inspector/LineStyleMenu.h"
#include "ui/timeline/AddVideoItems.h"
#include "ui/timeline/EffectsPalette.h"
#include "ui/timeline/LaneHeaders.h"
#include "ui/timeline/PaletteChip.h"
#include "ui/timeline/TimelineBars.h"
#include "ui/timeline/TimelineIcons.h"
#include "ui/timeline/TimelineMetrics.h"
#include "ui/timeline/TimelinePanel.h"
#include "ui/timeline/TimelinePayload.h"
#include "ui/timeline/TimelineTracks.h"
#include "support/Waits.h"

#include <QLineEdit>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace vt {
namespace {

using K = TimelineLane::Kind;

// Members are built in declaration order, so the rig's editor exists before the panel that takes
// it, and the counter exists before the callback that raises it.
struct PanelRig {
    test::EditorUiRig ui;
    int focused = 0;
    // Counts each call the panel makes to its second constructor argument.
    TimelinePanel panel{ui.editor(), [this] { ++focused; }};
    explicit PanelRig(int width = 1000)
    {
        panel.resize(width, 500);
        panel.show();
        // Lets the show and resize take effect, so layout-dependent readings such as the scale and
        // the chip sizes are settled.
        QApplication::processEvents();
    }
    EditorModel& editor() { return ui.editor(); }
};

TEST(TimelinePanel, SummaryText)
{
    // stats(seconds, clips, new clip name, items): with one clip and no items a prompt replaces
    // the counts, while two clips and no items show the clip count alone.
    EXPECT_EQ(TimelinePanel::stats(42, 1, std::nullopt, 0), "0:42 \u00B7 add clips, sound and effects");
    EXPECT_EQ(TimelinePanel::stats(65, 3, std::nullopt, 4), "1:05 \u00B7 3 clips \u00B7 4 items");
    EXPECT_EQ(TimelinePanel::stats(0, 2, QString("Reading"), 1), "0:00 \u00B7 2 clips \u00B7 new clip: Reading \u00B7 1 item");
    EXPECT_EQ(TimelinePanel::stats(5, 2, std::nullopt, 0), "0:05 \u00B7 2 clips");
    // pinchZoom(zoom, factor) multiplies and keeps the result within 1 to 40: 0.2 rises to 1 and
    // 60 drops to 40.
    EXPECT_DOUBLE_EQ(TimelinePanel::pinchZoom(2, 0.1), 1);
    EXPECT_DOUBLE_EQ(TimelinePanel::pinchZoom(20, 3), 40);
    EXPECT_DOUBLE_EQ(TimelinePanel::pinchZoom(2, 1.5), 3);
}

TEST(TimelinePanel, LanesFollowTheProjectAndTheZoomScales)
{
    PanelRig rig;
    EXPECT_EQ(rig.panel.lanes().size(), 7u);
    const double fit = rig.panel.scale().pps;
    rig.editor().setTimelineZoom(2);
    // Zoom doubles the fit, but never beyond the larger of the fit and 400 points per second.
    EXPECT_NEAR(rig.panel.scale().pps, std::min(fit * 2, std::max(fit, 400.0)), 1e-9);
    EXPECT_EQ(rig.panel.tracks()->pps(), rig.panel.scale().pps);
    rig.editor().updateProject([](Project& p) { p.hookOverlay = HookOverlay{}; });
    // A hook overlay adds its lane to the seven.
    EXPECT_EQ(rig.panel.lanes().size(), 8u);
}

TEST(TimelinePanel, LaneButtonsHideAndMute)
{
    PanelRig rig;
    auto& editor = rig.editor();
    // Read before any click, so that each toggle can be counted as one undo step.
    const std::size_t depth = editor.undoDepth();
    auto overlay = rig.panel.headers()->buttons(TimelineLane::of(K::overlay));
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[1]->toolTip(), "Hide overlays");
    QTest::mouseClick(overlay[1], Qt::LeftButton);
    ASSERT_TRUE(editor.project().tracks);
    EXPECT_TRUE(editor.project().tracks->overlaysHidden);
    // The buttons are fetched again after the click, since their tooltip and on state follow the
    // flag.
    overlay = rig.panel.headers()->buttons(TimelineLane::of(K::overlay));
    EXPECT_EQ(overlay[1]->toolTip(), "Show overlays");
    EXPECT_FALSE(overlay[1]->isOn());

    const auto audio = rig.panel.headers()->buttons(TimelineLane::of(K::audio));
    ASSERT_EQ(audio.size(), 1u);
    // The audio lane's only button sets videoMuted in the same tracks record.
    QTest::mouseClick(audio[0], Qt::LeftButton);
    EXPECT_TRUE(editor.project().tracks->videoMuted);
    EXPECT_TRUE(editor.project().tracks->overlaysHidden);  // the other flags stay

    // Each switch is one step: Undo takes back the latest, and only it.
    EXPECT_EQ(editor.undoDepth(), depth + 2);
    editor.undo();
    EXPECT_FALSE(editor.project().tracks->videoMuted);
    EXPECT_TRUE(editor.project().tracks->overlaysHidden);
    editor.redo();
    EXPECT_TRUE(editor.project().tracks->videoMuted);

    const auto captions = rig.panel.headers()->buttons(TimelineLane::of(K::captions));
    ASSERT_EQ(captions.size(), 2u);
    QTest::mouseClick(captions[1], Qt::LeftButton);
    EXPECT_FALSE(editor.project().captionsVisible);

    // Hidden captions and muted audio dim their lanes; the video lane stays as it was.
    const auto dimmed = LaneContent::dimmedLanes(editor.project(), rig.panel.lanes());
    EXPECT_NE(std::find(dimmed.begin(), dimmed.end(), TimelineLane::of(K::captions)), dimmed.end());
    EXPECT_NE(std::find(dimmed.begin(), dimmed.end(), TimelineLane::of(K::audio)), dimmed.end());
    EXPECT_EQ(std::find(dimmed.begin(), dimmed.end(), TimelineLane::of(K::video)), dimmed.end());

    // The match cut's plus adds one at the playhead.
    const auto matchCut = rig.panel.headers()->buttons(TimelineLane::of(K::matchCut));
    ASSERT_EQ(matchCut.size(), 3u);
    QTest::mouseClick(matchCut[0], Qt::LeftButton);
    EXPECT_EQ(editor.placedMatchCuts().size(), 1u);
}

TEST(TimelinePanel, CaptionLineBarEditsTheLineAtThePlayhead)
{
    PanelRig rig;
    auto& editor = rig.editor();
    const auto groups = editor.groups();
    ASSERT_GE(groups.size(), 2u);
    // In the gap before the second line: that line opens, the playhead moves in.
    editor.seekExactly(groups[0].end + 0.001);
    rig.panel.editLineAtPlayhead();
    auto* bar = qobject_cast<CaptionLineBar*>(rig.panel.contextBar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(rig.panel.editingLine(), groups[1].words.front().id);
    // The playhead moves to the second line's start plus 0.01 s.
    EXPECT_NEAR(editor.currentTime(), groups[1].start + 0.01, 1e-9);

    // Return saves the retyped line and closes the bar.
    bar->field()->setText("hello there");
    // Return commits through the field.
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(rig.panel.editingLine(), std::nullopt);
    // Lets queued edits land before the transcript is searched.
    QApplication::processEvents();
    bool found = false;
    for (const auto& w : editor.transcript()) found = found || (w.text == "hello" && !w.deleted);
    EXPECT_TRUE(found);

    // Selecting an item closes an open bar.
    rig.panel.editLineAtPlayhead();
    ASSERT_TRUE(qobject_cast<CaptionLineBar*>(rig.panel.contextBar()));
    // Selecting a clip replaces the caption bar with a ClipBar.
    editor.selectTimelineItem(TimelineItem{TimelineItem::Kind::clip, editor.project().videoClips()[0].id});
    EXPECT_EQ(rig.panel.editingLine(), std::nullopt);
    EXPECT_TRUE(qobject_cast<ClipBar*>(rig.panel.contextBar()));
}

TEST(TimelinePanel, CaptionLineBarStylesTheWordsOfItsLine)
{
    PanelRig rig;
    auto& editor = rig.editor();
    const auto groups = editor.groups();
    ASSERT_GE(groups.size(), 2u);
    editor.seekExactly(groups[1].start + 0.01);
    rig.panel.editLineAtPlayhead();
    auto* bar = qobject_cast<CaptionLineBar*>(rig.panel.contextBar());
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->styleMenu());
    EXPECT_TRUE(bar->styleMenu()->isVisibleTo(bar));
    EXPECT_EQ(bar->styleMenu()->label(), QString("Style"));

    // A popular look goes to exactly the words of the shown line.
    QAction* look = nullptr;
    // Skips the first two menu entries and picks the first remaining look that is neither a
    // separator nor the project's current style.
    for (QAction* a : bar->styleMenu()->menu()->actions().mid(2))
        if (!look && !a->isSeparator() && a->text() != QString::fromStdString(editor.project().style.name)) look = a;
    ASSERT_TRUE(look);
    look->trigger();
    EXPECT_EQ(bar->styleMenu()->label(), look->text());
    std::set<Uuid> line;
    for (const TimedWord& w : groups[1].words) line.insert(*w.id);
    // Only the words of the second line gain a style id; all the others keep none.
    for (const Word& w : editor.project().words)
        EXPECT_EQ(w.styleID.has_value(), line.count(w.id) == 1) << w.text;

    // Once the line's words are gone there is no line and no menu.
    editor.toggleDelete(line);
    QApplication::processEvents();
    bar = qobject_cast<CaptionLineBar*>(rig.panel.contextBar());
    ASSERT_TRUE(bar);
    // The bar itself stays open; only its style menu is hidden.
    EXPECT_FALSE(bar->styleMenu()->isVisibleTo(bar));
}

TEST(TimelinePanel, NarrowHeaderDropsTheToolbarTitles)
{
    PanelRig wide(1200);
    // At 1200 points the first chip shows its title; at 300 points every chip shrinks to 30 points
    // wide.
    EXPECT_GT(wide.panel.toolbarChips()[0]->sizeHint().width(), 40);
    PanelRig narrow(300);
    for (PaletteChip* chip : narrow.panel.toolbarChips()) EXPECT_EQ(chip->sizeHint().width(), 30);
    // The match-cut chip adds at the playhead when clicked.
    QTest::mouseClick(narrow.panel.toolbarChips()[2], Qt::LeftButton);
    EXPECT_EQ(narrow.editor().placedMatchCuts().size(), 1u);
}

TEST(TimelinePanel, ThePlayheadIsFollowedWhenItLeavesTheView)
{
    PanelRig rig(400);
    auto& editor = rig.editor();
    // At zoom 40 in a 400-point panel the content is over three viewports wide, so seeking to 60 %
    // of the output has to scroll.
    editor.setTimelineZoom(40);
    QApplication::processEvents();
    const auto& s = rig.panel.scale();
    ASSERT_GT(s.contentWidth, 3 * s.viewport);
    editor.seekExactly(editor.plan().outputLength() * 0.6);
    const double x = editor.currentTime() * s.pps;
    // The playhead ends inside the same visible band the geometry follower uses: from 2 points in
    // on the left to 30 points before the right edge.
    EXPECT_GE(x, rig.panel.scrollX() + 2);
    EXPECT_LE(x, rig.panel.scrollX() + s.viewport - 30);
    editor.seekExactly(0);
    EXPECT_EQ(rig.panel.scrollX(), 0);
}

TEST(SoundBar, TextsAndLevelSteps)
{
    // Levels at or below −40 dB read "off"; others round to whole decibels with a sign.
    EXPECT_EQ(SoundBar::levelText(-40), "off");
    EXPECT_EQ(SoundBar::levelText(0), "+0 dB");
    EXPECT_EQ(SoundBar::levelText(-0.4), "+0 dB");  // no "-0"
    EXPECT_EQ(SoundBar::levelText(-0.6), "-1 dB");
    // A zero fade shows an en dash in place of a length.
    EXPECT_EQ(SoundBar::fadeTitle("Fade in", 0), "Fade in \u2013");
    EXPECT_EQ(SoundBar::fadeTitle("Fade in", 1), "Fade in 1.0 s");

    test::EditorUiRig ui;
    auto& editor = ui.editor();
    SoundClip sound;
    sound.name = "Ding";
    sound.duration = 2;
    sound.fileDuration = 2;
    VolumeEnvelope::Point high, low;
    high.time = 0.5;
    high.db = 3;
    low.time = 1;
    low.db = -38;
    sound.volume.points = {high, low};
    editor.updateProject([&](Project& p) { p.sounds = std::vector{sound}; });
    // setLevel shifts every point by the change in level, floored at −40: 3 and −38 moved by −6
    // give −3 and −44, stored as −40.
    SoundBar::setLevel(editor, sound.id, -6);
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.points[0].db, -3);
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.points[1].db, -40);
    // Returning to 0 moves the points +6 from where they are, so the floored point reaches −34
    // rather than its old −38.
    SoundBar::setLevel(editor, sound.id, 0);
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.points[1].db, -34);
    // A 3 s fade asked of this 2 s sound is stored as 1 s.
    SoundBar::setFade(editor, sound.id, true, 3);
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.fadeIn, 1);
    SoundBar::setFade(editor, sound.id, true, 0);
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.fadeIn, 0);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(TimelinePanel, PinchZoomsFromTheZoomAtItsStartWithinBounds)
{
    PanelRig rig;
    auto& editor = rig.editor();
    editor.setTimelineZoom(2);
    // The gesture goes to the widget two levels above the lane headers, where the panel takes
    // pinches.
    QWidget* viewport = rig.panel.headers()->parentWidget()->parentWidget();
    // Sends one native gesture whose value is that step's scale change; the position fields are
    // fixed and none of the checks read them.
    const auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10), QPointF(10, 10),
                                  QPointF(10, 10), value, QPointF(), 1);
        QApplication::sendEvent(viewport, &event);
    };
    // Each step multiplies the factor gathered since the gesture began and applies it to the zoom
    // held at the start, clamped to 1…40.
    pinch(Qt::ZoomNativeGesture, 0.5);  // × 1.5
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 3);
    pinch(Qt::ZoomNativeGesture, 1.0);  // × 2 more: 6 from the start's 2
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 6);
    pinch(Qt::ZoomNativeGesture, 20);
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 40);
    pinch(Qt::EndNativeGesture, 0);
    // After the end event, −0.99 leaves 1 % of 40, which is 0.4, raised to the floor of 1.
    pinch(Qt::ZoomNativeGesture, -0.99);
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 1);
    pinch(Qt::EndNativeGesture, 0);

    // Fingers that rest on the pad change nothing until the pinch has
    // scaled by 1 %; then it zooms by all it has gathered.
    editor.setTimelineZoom(4);
    // 1.005 × 1.004 ≈ 1.009, under 1 %, so nothing moves yet.
    pinch(Qt::ZoomNativeGesture, 0.005);
    pinch(Qt::ZoomNativeGesture, 0.004);
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 4);
    // With 1.002 the product is about 1.011, past 1 %, and the whole product is applied.
    pinch(Qt::ZoomNativeGesture, 0.002);
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 4 * 1.005 * 1.004 * 1.002);
    pinch(Qt::EndNativeGesture, 0);
    // A new gesture gathers afresh, so −0.9 % on its own stays below the threshold.
    pinch(Qt::ZoomNativeGesture, -0.009);
    EXPECT_DOUBLE_EQ(editor.timelineZoom(), 4 * 1.005 * 1.004 * 1.002);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(EffectsPalette, AChipAddsItsMoveAtThePlayheadAndCloses)
{
    test::EditorUiRig ui;
    auto& editor = ui.editor();
    int done = 0;
    // done counts how often the palette calls its second argument.
    EffectsPalette palette(editor, [&] { ++done; });
    palette.show();
    const auto chips = palette.findChildren<PaletteChip*>();
    QStringList titles;
    for (PaletteChip* chip : chips) titles << chip->text();
    EXPECT_EQ(titles, (QStringList{"Zoom In", "Zoom Out", "Punch In", "Pop", "Shake", "Fade In", "Fade Out", "Flash",
                                   "Blur In", "Black & White", "Glitch"}));
    EXPECT_EQ(chips[9]->toolTip(), "Black and white for a moment");
    // Each chip carries a drag payload that names its motion after a fixed prefix.
    EXPECT_EQ(TimelinePayload::payload(*chips[9]->drop()), "vellumtide-timeline:motion:Black & White");
    // The ampersand is text, not the mark of an Alt+Space mnemonic that
    // would press "Black & White".
    palette.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&palette, vt::test::kHangCapMs));
    // Alt+Space must not reach chip 9 through the ampersand in its title.
    QTest::keyClick(&palette, Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(chips[9]->isDown());
    // The playhead at 1.25 s becomes the motion's start; chip 7 is Flash.
    editor.seekExactly(1.25);
    // A click in the empty right part of the chip counts.
    QTest::mouseClick(chips[7], Qt::LeftButton, {}, QPoint(chips[7]->width() - 3, chips[7]->height() / 2));
    EXPECT_EQ(done, 1);
    ASSERT_EQ(editor.placedMotions().size(), 1u);
    EXPECT_EQ(editor.placedMotions()[0].effect.kind, MotionEffect::Kind::flash);
    EXPECT_NEAR(editor.placedMotions()[0].start, 1.25, 1e-6);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(ClipBar, MovesAndRemovesTheSelectedClip)
{
    Project project = test::sampleProject(12);
    project.clips = std::vector{test::clip("/media/a.mov", 4), test::clip("/media/b.mov", 6)};
    project.sourceDuration = 10;
    test::EditorUiRig ui(project);
    auto& editor = ui.editor();
    const Uuid a = editor.project().clips->at(0).id;
    ClipBar bar(editor, editor.project().clips->at(0));
    const auto buttons = bar.findChildren<TrackButton*>();
    // The bar holds three buttons: move earlier, move later and remove.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->toolTip(), "Move earlier");
    EXPECT_FALSE(buttons[0]->isEnabled());  // the first clip
    EXPECT_TRUE(buttons[1]->isEnabled());
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // After moving later, clip a is second.
    EXPECT_EQ(editor.project().clips->at(1).id, a);
    // With the playhead in the second clip, the menu offers adding after it.
    editor.seekExactly(editor.clipSpans()[1].start + 0.5);
    // Half a second into the second clip's span, so AddVideoItems sees clip 1 as current.
    EXPECT_EQ(AddVideoItems::currentClip(editor), 1);
    QMenu menu;
    AddVideoItems::fill(menu, editor, {});
    QStringList titles;
    for (QAction* action : menu.actions()) titles << action->text();
    // The empty title is the menu's separator.
    EXPECT_EQ(titles, (QStringList{"Add a Clip at the End…", "Add a Clip at the Start…", "Add a Clip After This One…", "",
                                   "Put a Video or Photo On Top…"}));
    // The third button removes a clip, leaving one of the two.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(editor.project().clips->size(), 1u);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A click through the window, as the pointer gives it: with a popup open,
// the press goes to the popup first.
void clickThroughWindow(QWidget* target)
{
    QWidget* window = target->window();
    // Clicks the window handle at the target's centre, so an open popup gets the press first, as
    // it would from a real pointer.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
    QApplication::processEvents();
}

TEST(EffectsPalette, TheButtonThatOpensItClosesItOnASecondClick)
{
    PanelRig rig;
    // The fourth toolbar chip and the effects lane's first button both open the palette.
    QWidget* toolbarEffects = rig.panel.toolbarChips()[3];
    QWidget* laneEffects = rig.panel.headers()->buttons(TimelineLane::of(K::effects))[0];
    for (QWidget* button : {toolbarEffects, laneEffects}) {
        SCOPED_TRACE(button->toolTip().toStdString());
        clickThroughWindow(button);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        EXPECT_NE(QApplication::activePopupWidget()->findChild<EffectsPalette*>(), nullptr);
        clickThroughWindow(button);
        // The second click closes the popup, and the palette adds no motion on the way.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_TRUE(rig.editor().placedMotions().empty());
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(TimelineIcons, EverySymbolTheTimelineShowsHasADrawing)
{
    QStringList missing;
    // Every motion kind's icon name must have a drawing.
    for (const auto& [kind, text] : enumCases(MotionEffect::Kind{}))
        if (!TimelineIcons::has(QString::fromUtf8(icon(kind)))) missing << QString::fromUtf8(icon(kind));
    // Lane kinds are walked as integers from 0 through music.
    for (int k = 0; k <= int(TimelineLane::Kind::music); ++k) {
        const QString symbol = QString::fromUtf8(TimelineLane::of(TimelineLane::Kind(k)).icon());
        if (!TimelineIcons::has(symbol)) missing << symbol;
    }
    // Names without a drawing are joined, so a failure lists them all.
    EXPECT_EQ(missing.join(", ").toStdString(), "");
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(EffectsPalette, MotionChipsKeepTheirShadeUnderThePointer)
{
    PaletteChip chip(QStringLiteral("Flash"), QStringLiteral("bolt"), TimelineTint::motion(), PaletteChip::Look::palette,
                     TimelinePayload::motion(MotionEffect::Kind::flash));
    chip.resize(100, 30);
    chip.show();
    const QPoint empty(chip.width() - 4, chip.height() / 2);
    // The pixel near the right edge lies in the chip's empty area.
    const QRgb still = chip.grab().toImage().pixel(empty);
    QEnterEvent enter(QPointF(empty.x(), empty.y()), QPointF(empty.x(), empty.y()), chip.mapToGlobal(QPointF(empty.x(), empty.y())));
    // Only the enter event is sent, so any change in shade would come from hover alone.
    QApplication::sendEvent(&chip, &enter);
    EXPECT_EQ(chip.grab().toImage().pixel(empty), still);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Presses the slider's handle, moves it `dx` points in steps and lets go.
void dragHandle(QSlider* slider, int dx)
{
    const QPoint from = test::knobCentre(*slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // Four moves of a quarter of dx each, with the left button held, flushing events after each.
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + QPoint(dx * i / 4, 0);
        QMouseEvent move(QEvent::MouseMove, p, slider->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(slider, &move);
        QApplication::processEvents();
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(dx, 0));
    QApplication::processEvents();
}

TEST(SoundBar, EachSliderGestureMovesTheWholeLineAsOneUndoStep)
{
    PanelRig rig;
    auto& editor = rig.editor();
    SoundClip sound;
    sound.name = "Ding";
    sound.duration = 2;
    sound.fileDuration = 2;
    VolumeEnvelope::Point point;
    point.time = 1;
    // The level starts at 0 dB, with one envelope point at −3 dB.
    point.db = -3;
    sound.volume.points = {point};
    editor.updateProject([&](Project& p) { p.sounds = std::vector{sound}; });
    editor.timelineItemsChanged();
    editor.selectTimelineItem(TimelineItem{TimelineItem::Kind::sound, sound.id});
    QApplication::processEvents();
    auto* bar = qobject_cast<SoundBar*>(rig.panel.contextBar());
    ASSERT_NE(bar, nullptr);
    QSlider* slider = bar->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    const std::size_t depth = editor.undoDepth();
    // Forty points left lowers the level, the point moves by the same amount, and the whole drag
    // is one undo step.
    dragHandle(slider, -40);
    const VolumeEnvelope& moved = editor.project().sounds->front().volume;
    ASSERT_LT(moved.db, -1);
    EXPECT_NEAR(moved.points[0].db, -3 + moved.db, 1e-9);
    EXPECT_EQ(editor.undoDepth(), depth + 1);
    // The bar catches up with the stored level once the button is up.
    const auto barShows = [&](int value) {
        return test::waitFor([&] {
            auto* shown = qobject_cast<SoundBar*>(rig.panel.contextBar());
            return shown && shown->findChild<QSlider*>()->value() == value;
        });
    };
    EXPECT_TRUE(barShows(int(std::lround(moved.db * 10))));
    editor.undo();
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.db, 0);
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.points[0].db, -3);

    // A click on the groove away from the handle moves the level too, and
    // that is undone as well.
    ASSERT_TRUE(barShows(0));
    slider = qobject_cast<SoundBar*>(rig.panel.contextBar())->findChild<QSlider*>();
    // Three points from the slider's left end, away from the handle, lands on the groove.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(3, slider->height() / 2));
    QApplication::processEvents();
    ASSERT_LT(editor.project().sounds->front().volume.db, 0);
    editor.undo();
    EXPECT_DOUBLE_EQ(editor.project().sounds->front().volume.db, 0);
}

}  // namespace
}  // namespace vt
