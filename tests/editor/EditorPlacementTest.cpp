// B-roll and overlays on the output, the video's volume line, the voiceover
// as mixed, and the sound-effects track.

#include "EditorFakes.h"
#include "platform/HandedOver.h"

#include <future>

namespace vt {
namespace {

using namespace vt::test;

// No state of its own; the throw-away data root and the stored-file helpers come from EditorTest.
class EditorPlacement : public EditorTest {};

// A B-roll tied to words by their ids rather than to a time; the test passes its ends swapped and
// an end word that belongs to no project.
BRoll anchored(const Word& from, const Word& to)
{
    BRoll b;
    b.startWordID = from.id;
    b.endWordID = to.id;
    return b;
}

// A B-roll at a source time with an optional length; without a length the test expects it to show
// for three seconds.
BRoll timed(double start, std::optional<double> length = std::nullopt)
{
    BRoll b;
    b.start = start;
    b.length = length;
    return b;
}

// Words of 0.4 s every 0.5 s from 0.5 s (sampleProject), so with nothing cut
// word i is at output 0.5 + 0.5 i (the plan keeps the leading silence).
TEST_F(EditorPlacement, BRollCoversItsKeptWordsWithMarginsAndAtLeastHalfASecond)
{
    // Fourteen words put the last one, w13, at 7.0 … 7.4 s. Cutting w9 and w10 takes about a
    // second out, so w13's trailing margin reaches past the output's end.
    Project p = sampleProject(14);
    p.sourceDuration = 7.5;
    p.words[9].deleted = p.words[10].deleted = true;
    // w4 now lasts 0.2 s, so with its margins it spans 0.1 + 0.2 + 0.15 = 0.45 s, which is under
    // the half-second floor.
    p.words[4].end = p.words[4].start + 0.2;
    const auto& w = p.words;
    // Only reversed, single and last are expected to be placed. A range of cut words only, or one
    // whose end word is unknown, gets no placement.
    const BRoll reversed = anchored(w[12], w[9]), single = anchored(w[4], w[4]), last = anchored(w[13], w[13]),
                allCut = anchored(w[9], w[10]), missing = anchored(w[1], Word{});
    p.brolls = std::vector<BRoll>{reversed, single, last, allCut, missing};
    EditorRig rig(p);
    const auto& plan = rig->plan();
    const double length = plan.outputLength();
    std::map<Uuid, BRollPlacement> byID;
    for (const auto& placement : rig->brollPlacements()) byID[placement.item.id] = placement;
    ASSERT_EQ(byID.size(), 3u);

    // The swapped range is read as w9 … w12. Its cut first words are skipped, so it starts 0.1 s
    // before w11 and ends 0.15 s after w12.
    EXPECT_DOUBLE_EQ(byID[reversed.id].start, plan.outputTime(w[11].start) - 0.1);
    EXPECT_DOUBLE_EQ(byID[reversed.id].end, plan.outputTime(w[12].end) + 0.15);
    EXPECT_DOUBLE_EQ(byID[single.id].end - byID[single.id].start, 0.5);
    // w13's end plus its margin passes the output's end, so the end is clamped there, unless that
    // would leave less than half a second.
    EXPECT_DOUBLE_EQ(byID[last.id].end, std::max(length, byID[last.id].start + 0.5));
    // The covered ids include the cut w9 and w10, but not w1 from the B-roll whose end word is
    // unknown.
    EXPECT_EQ(rig->brollWordIDs(), (std::set<Uuid>{w[9].id, w[10].id, w[11].id, w[12].id, w[4].id, w[13].id}));
}

TEST_F(EditorPlacement, TimedOverlaysShowThreeSecondsOrTheirLengthAndNeverPastTheEnd)
{
    Project p = sampleProject(10);  // output 0 … 6.5
    p.words[2].deleted = true;      // cuts about 1.4 … 1.5 source
    // inCut starts inside the cut word. atEnd starts 0.04 s before the source ends and is the one
    // the test expects dropped. shortOne and sameStart share a start of 3 s.
    const BRoll inCut = timed(1.45), shortOne = timed(3, 0.1), atEnd = timed(p.sourceDuration - 0.04),
                sameStart = timed(3, 1.0);
    p.brolls = std::vector<BRoll>{inCut, shortOne, atEnd, sameStart};
    EditorRig rig(p);
    const auto& placements = rig->brollPlacements();
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(placements[0].item.id, inCut.id);
    // A start inside the cut maps through the plan's outputTime and still gets the full three
    // seconds.
    EXPECT_DOUBLE_EQ(placements[0].start, rig->plan().outputTime(1.45));
    EXPECT_DOUBLE_EQ(placements[0].end - placements[0].start, 3.0);
    EXPECT_EQ(placements[1].item.id, shortOne.id) << "equal starts keep the project's order";
    // A 0.1 s length shows for 0.3 s, so a very short length is raised.
    EXPECT_DOUBLE_EQ(placements[1].end - placements[1].start, 0.3);
    EXPECT_EQ(placements[2].item.id, sameStart.id);
}

TEST_F(EditorPlacement, BRollOnVoiceoverWordsUsesTheirOutputTimesAsTheyAre)
{
    // With w0 cut, source words move earlier on the output; a margin measured in source time would
    // shift with them.
    Project p = sampleProject(4);
    p.sourceDuration = 10;
    p.words[0].deleted = true;
    Voiceover voice;
    voice.captionsFromVoice = false;
    voice.words = {word("over", 2.0, 2.5)};
    p.voiceover = voice;
    p.brolls = std::vector<BRoll>{anchored(voice.words[0], voice.words[0])};
    EditorRig rig(p);
    ASSERT_EQ(rig->brollPlacements().size(), 1u);
    // 2.0 − 0.1 and 2.5 + 0.15: the voiceover word's times are used as output times without
    // shifting, with the same margins as source words.
    EXPECT_DOUBLE_EQ(rig->brollPlacements()[0].start, 1.9);
    EXPECT_DOUBLE_EQ(rig->brollPlacements()[0].end, 2.65);
}

TEST_F(EditorPlacement, VideoVolumePointsMoveToTheOutputInTimeOrder)
{
    Project p = sampleProject(10);
    p.words[2].deleted = true;
    // A project with no envelope places as a default one.
    EditorRig flat(p);
    EXPECT_EQ(flat->placedVideoVolume(), VolumeEnvelope{});

    VolumeEnvelope envelope{-3, 0.5, 1, {}};
    // The points are given out of time order. The point at 1.7 s lies in the cut w2 (1.5 … 1.9 s),
    // while 4.0 s is kept.
    envelope.points = {{Uuid::random(), 4.0, -6}, {Uuid::random(), 1.7, 2}};
    p.videoVolume = envelope;
    EditorRig rig(p);
    const auto placed = rig->placedVideoVolume();
    ASSERT_EQ(placed.points.size(), 2u);
    EXPECT_EQ(placed.points[0].id, envelope.points[1].id);
    // One cut splits the plan into two segments, and the second starts where w2's cut ends.
    ASSERT_EQ(rig->plan().segments.size(), 2u);
    EXPECT_DOUBLE_EQ(placed.points[0].time, rig->plan().segments[1].outputStart)
        << "a point in a cut moves to the next kept moment";
    EXPECT_DOUBLE_EQ(placed.points[1].time, rig->plan().outputTime(4.0));
    // Level and fade carry over unchanged; only the points' times move.
    EXPECT_EQ(placed.db, -3);
    EXPECT_EQ(placed.fadeOut, 1);
}

TEST_F(EditorPlacement, AMutedVoiceLaneMixesTheVoiceoverSilently)
{
    Project p = sampleProject(2);
    // With no voiceover there is no mix. A voiceover mixes at its own volume, and a muted voice
    // lane keeps it in the mix at −120 rather than dropping it.
    EXPECT_FALSE(EditorRig(p)->mixVoiceover());
    p.voiceover = Voiceover{};
    p.voiceover->volume = -2;
    EXPECT_EQ(EditorRig(p)->mixVoiceover()->volume, -2);
    p.tracks = TrackSettings{.voiceMuted = true};
    EXPECT_EQ(EditorRig(p)->mixVoiceover()->volume, -120);
}

TEST_F(EditorPlacement, AMatchCutAtTheVeryStartSilencesTheHooksHit)
{
    // cutAt is the match cut's start, muted marks the match-cut lane as muted, and hook is the
    // flag expected in the last events call. A cut at 0.05 s turns the hit off, while a cut at 0.1
    // s or a muted cut leaves it on.
    struct Case {
        const char* name;
        double cutAt;
        bool muted;
        bool hook;
    };
    const std::vector<Case> cases{{"cut at 0.05 s", 0.05, false, false},
                                  {"cut at 0.1 s", 0.1, false, true},
                                  {"muted cut at 0.05 s", 0.05, true, true}};
    for (const Case& c : cases) {
        Project p = sampleProject(6);
        p.hookOverlay = HookOverlay{"Hook", 2};
        p.soundEffects = SoundEffects{};
        MatchCut cut;
        cut.start = c.cutAt;  // the plan keeps the leading silence, so output time = source time
        cut.duration = 1;
        p.matchCuts = std::vector<MatchCut>{cut};
        if (c.muted) p.tracks = TrackSettings{.matchCutsMuted = true};
        EditorRig rig(p);
        ASSERT_FALSE(rig.audio->hookSeen.empty());
        // hookSeen holds every events call; only the last call's flag is compared.
        EXPECT_EQ(rig.audio->hookSeen.back(), c.hook) << c.name;
    }
}

TEST_F(EditorPlacement, EffectsTrackIsRenderedOnceAfterABurstAndDroppedWhenTheEventsGoAway)
{
    Project p = sampleProject(6);
    MotionEffect move;
    move.kind = MotionEffect::Kind::pop;
    move.start = 1;
    move.sound = true;
    p.motions = std::vector<MotionEffect>{move};
    EditorRig rig(p);
    ASSERT_EQ(rig->effectsEvents().size(), 1u) << "timeline sounds need no sound-effect settings";
    EXPECT_EQ(rig->effectsEvents()[0].kind, SoundEvent::Kind::pop);
    EXPECT_FALSE(rig->snapshot().effectsAudio) << "not rendered yet";

    // Turning effects on and emphasising w1 and w3 adds two pops to the motion's one. That makes
    // three events, hence the file name sfx-3.
    rig->setSoundEffects(SoundEffects{});
    rig->updateProject([](Project& q) { q.words[1].emphasized = true; });
    rig->visualChanged();
    rig->updateProject([](Project& q) { q.words[3].emphasized = true; });
    rig->visualChanged();
    // 0.24 s after the last change nothing is rendered. After 0.02 s more, exactly one render
    // runs, so both changes of the burst share it.
    rig.clock->advance(0.24);
    EXPECT_EQ(rig.audio->renders, 0);
    const int rebuilds = rig.player->rebuilds;
    rig.clock->advance(0.02);
    ASSERT_TRUE(waitFor([&] { return rig->effectsAudioURL().has_value(); }));
    EXPECT_EQ(rig.audio->renders, 1);
    EXPECT_EQ(*rig->effectsAudioURL(), "/cache/sfx-3.caf");
    EXPECT_GT(rig.player->rebuilds, rebuilds) << "the new track reaches the mix";
    EXPECT_EQ(rig->snapshot().effectsAudio, rig->effectsAudioURL());

    // An edit that leaves the events as they are renders nothing.
    rig->updateProject([](Project& q) { q.words[4].text = "changed"; });
    rig->visualChanged();
    // The rebuild count is taken here. Had the unchanged events been rendered again, the new track
    // would have caused another rebuild.
    const int rebuildsAfterRender = rig.player->rebuilds;
    rig.clock->advance(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.audio->renders, 1);
    EXPECT_EQ(rig.player->rebuilds, rebuildsAfterRender);

    // Turning effects off drops the URL at once. Clearing the motions then empties the events, and
    // no track comes back after the delay.
    rig->setSoundEffects(std::nullopt);
    EXPECT_FALSE(rig->effectsAudioURL());
    rig->updateProject([](Project& q) { q.motions->clear(); });
    rig->timelineItemsChanged();
    EXPECT_TRUE(rig->effectsEvents().empty());
    rig.clock->advance(0.3);
    EXPECT_FALSE(rig->effectsAudioURL());
    EXPECT_FALSE(rig->snapshot().effectsAudio);
}

TEST_F(EditorPlacement, ARenderThatFinishesAfterTeardownIsDropped)
{
    Project p = sampleProject(6);
    MotionEffect move;
    move.start = 1;
    move.sound = true;
    p.motions = std::vector<MotionEffect>{move};
    EditorRig rig(p);
    // The render is held on its worker until the editor has closed, so it
    // is surely under way when the teardown comes.
    std::promise<void> release;
    rig.audio->renderGate = release.get_future().share();
    // 0.3 s is past the render delay, so the timer fires and the render starts on its worker.
    rig.clock->advance(0.3);
    ASSERT_TRUE(waitFor([&] { return rig.audio->renders > 0; }));
    rig->teardown();
    release.set_value();
    // The test waits for the released render to finish, then lets queued results run; a result
    // delivered after teardown is expected to set no URL.
    sharedPool().waitForDone();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(rig->effectsAudioURL());
}

}  // namespace
}  // namespace vt
