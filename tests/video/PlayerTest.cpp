#include "support/TestVideos.h"
#include "video/CompositionVideo.h"
#include "video/MediaLoading.h"
#include "video/Player.h"
#include "support/Waits.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

using namespace vt;
using vt::test::makeCountingVideo;
using vt::test::keptPlan;
using vt::test::TempDir;

namespace {

// The facts of the 64 × 48 counting videos.
SourceVideoInfo countingInfo()
{
    SourceVideoInfo info;
    info.naturalWidth = 64;
    info.naturalHeight = 48;
    return info;
}

// What the pictures of a cut of them are drawn from: plain, at their size.
std::shared_ptr<RenderState> plainState(const EditPlan& plan)
{
    RenderSnapshot snap;
    snap.plan = plan;
    snap.renderSize = {64, 48};
    snap.reframe = ReframeMode::fit;
    snap.captionsVisible = false;
    return std::make_shared<RenderState>(snap);
}

// What plays a built cut at 10 frames a second.
std::shared_ptr<PlayerItem> itemOf(const BuildResult& built, std::shared_ptr<RenderState> state)
{
    return std::make_shared<PlayerItem>(
        PlayerItem{built.composition, built.audioMix, built.clipTracks, std::move(state), built.outputLength, 10, {}, 0, {}});
}

// Two 2 s clips at 10 fps laid back to back, drawn plain at their own size.
struct TwoClips {
    TempDir dir;
    BuildResult built;
    std::shared_ptr<RenderState> state;

    explicit TwoClips(bool sound = false)
    {
        BuildRequest request;
        for (int i = 0; i < 2; ++i) {
            auto file = makeCountingVideo(dir, "clip" + std::to_string(i) + ".mov", {.sound = sound});
            request.clips.push_back({Uuid::random(), file, 2.0 * i, 2, countingInfo(), std::nullopt, 1});
        }
        request.plan = keptPlan({{0.5, 2}, {2, 3}});
        built = CompositionBuilder::build(request);
        state = plainState(request.plan);
    }

    std::shared_ptr<const PlayerItem> item() const { return itemOf(built, state); }
};

// 2.5 s at 10 fps, uncut, so a picture's number is its time in tenths.
std::shared_ptr<PlayerItem> countingItem(const TempDir& dir, const std::string& encoding = {})
{
    BuildRequest request;
    request.clips.push_back({Uuid::random(), makeCountingVideo(dir, "clip.mov", {.frames = 25, .extra = encoding}), 0, 2.5, countingInfo(), std::nullopt, 1});
    request.plan = keptPlan({{0, 2.5}});
    return itemOf(CompositionBuilder::build(request), plainState(request.plan));
}

// A composer slowed on purpose, with the sound device played from it: each
// picture takes `blocks(time)` blocks of sound to compose, and the screen
// looks after each block. While more than one composed picture still waits
// ahead of the clock the device plays on, as a real one would: the composer
// is then waiting for room in its queue, and only the sound moving on makes
// room. So the clock moves by blocks, never by the machine's speed, and
// nothing waits for ever.
//
// Declared before its player: the player stops its composer, which calls
// into this and into what the test keeps, before they go. Its player and
// look are set once the player exists, before it plays.
struct SlowComposer {
    explicit SlowComposer(std::function<int(double time)> blocks, std::int64_t blockFrames = 2400)
        : blocks(std::move(blocks)), blockFrames(blockFrames)
    {
    }
    std::function<int(double time)> blocks;
    std::int64_t blockFrames;  // sound frames of one block (48 kHz)
    Player* player = nullptr;
    std::function<void()> look;  // after every block
    std::function<bool()> stop = [] { return false; };
    std::vector<double> composed;  // on the composing thread, pictures done

    void operator()(double time)
    {
        const auto block = [&] {
            player->pullSound(blockFrames);
            look();
        };
        const auto waitingAhead = [&] {
            const double clock = player->currentTime();
            return std::count_if(composed.begin(), composed.end(), [&](double t) { return t > clock + 1e-9; });
        };
        for (int i = blocks(time); i > 0 && !stop(); --i) block();
        while (!stop() && player->rate() > 0 && waitingAhead() > 1) block();
        composed.push_back(time);
    }
};

}  // namespace

TEST(CompositionVideo, PicksTheClipOfTheSourceMomentAndItsFrame)
{
    TwoClips clips;
    CompositionVideo video(clips.built.composition, clips.built.clipTracks, clips.state);
    const EditPlan& cut = clips.state->load()->plan;
    struct Case {
        double output;
        std::size_t clip;
        int frame;
    };
    // Output 1.5 is the second clip's start; just before it the second clip
    // is chosen but its track has no picture yet, so the first clip's is used.
    for (const Case& c : {Case{0.0, 0, 5}, Case{1.2, 0, 17}, Case{1.5, 1, 0}, Case{1.49995, 0, 19}, Case{2.3, 1, 8}}) {
        const auto picked = video.pick(c.output, cut);
        ASSERT_TRUE(picked) << c.output;
        EXPECT_EQ(picked->clip->id, clips.built.clipTracks[c.clip].id) << c.output;
        EXPECT_EQ(vt::test::countedFrame(picked->frame), c.frame) << c.output;
    }
    const auto past = video.pick(2.6, cut);
    ASSERT_TRUE(past) << "past the end the last picture holds";
    EXPECT_EQ(past->clip->id, clips.built.clipTracks[1].id);
    EXPECT_EQ(vt::test::countedFrame(past->frame), 9);
    const QImage composed = video.frame(1.2, {32, 24});
    EXPECT_EQ(composed.size(), QSize(32, 24));
    EXPECT_EQ(video.frame(1.2, {100, 24}).size(), QSize(32, 24)) << "fitted within the box";
    EXPECT_EQ(video.frame(1.2, {640, 480}).size(), QSize(64, 48)) << "never larger than the render size";
    EXPECT_EQ(video.frame(2.6).size(), QSize(64, 48)) << "past the pictures, the last one";
}

// Phones often record a little more sound than picture, and the clip (and
// the cut) lasts as long as its sound: over the rest, the clip's last
// picture holds, in the composition and at the player's end, not black.
TEST(CompositionVideo, HoldsTheLastPictureWhileTheSoundRunsOn)
{
    TempDir dir;
    BuildRequest request;
    // 2 s of picture (20 frames) and 2.25 s of sound, then a plain clip.
    request.clips.push_back({Uuid::random(), makeCountingVideo(dir, "phone.mov", {.sound = true, .soundLonger = 0.25}), 0, 2.25,
                             countingInfo(), std::nullopt, 1});
    request.clips.push_back(
        {Uuid::random(), makeCountingVideo(dir, "next.mov", {.sound = true}), 2.25, 2, countingInfo(), std::nullopt, 1});
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "the clip alone" : "the clip before another");
        BuildRequest one = request;
        if (alone) one.clips.pop_back();
        one.plan = alone ? keptPlan({{0, 2.25}}) : keptPlan({{0, 2.25}, {2.25, 4.25}});
        const BuildResult built = CompositionBuilder::build(one);
        auto state = plainState(one.plan);
        CompositionVideo video(built.composition, built.clipTracks, state);
        for (double t : {1.95, 2.0, 2.1, 2.2, 2.249}) {
            const auto picked = video.pick(t, one.plan);
            ASSERT_TRUE(picked) << t;
            EXPECT_EQ(picked->clip->id, one.clips.front().id) << t;
            EXPECT_EQ(vt::test::countedFrame(picked->frame), 19) << "at " << t << ", not black";
            EXPECT_EQ(vt::test::countedFrame(video.frame(t)), 19) << t;
        }
        if (!alone) {
            const auto next = video.pick(2.5, one.plan);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->clip->id, one.clips.back().id);
            EXPECT_EQ(vt::test::countedFrame(next->frame), 2);
            continue;
        }
        Player player;
        player.replaceItem(itemOf(built, state));
        player.seek(built.outputLength);
        EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), 19) << "the player's end";
    }
}

// Readers give pictures as stored; every tagged turn is made, whatever the
// shape, so a square or upside-down recording is not left lying on its side.
TEST(CompositionVideo, TurnsStoredFramesUpright)
{
    struct Case {
        int turn;          // clockwise, as tagged
        QSize stored;      // the video's stored size
        QSize frame;       // as decoded (smaller when decoded scaled down)
        QPoint corner;     // where the stored top-left corner ends, upright
    };
    for (const Case& c : {Case{90, {64, 48}, {64, 48}, {47, 0}}, Case{90, {64, 48}, {32, 24}, {23, 0}},
                          Case{90, {48, 48}, {48, 48}, {47, 0}}, Case{180, {64, 48}, {64, 48}, {63, 47}},
                          Case{180, {48, 48}, {24, 24}, {23, 23}}, Case{270, {48, 48}, {48, 48}, {0, 47}},
                          Case{270, {64, 48}, {64, 48}, {0, 63}}, Case{0, {48, 48}, {48, 48}, {0, 0}}}) {
        SCOPED_TRACE(std::to_string(c.turn) + " on " + std::to_string(c.stored.width()) + "x" +
                     std::to_string(c.stored.height()) + " decoded " + std::to_string(c.frame.width()));
        SourceVideoInfo info;
        info.naturalWidth = c.stored.width();
        info.naturalHeight = c.stored.height();
        info.transform = MediaLoading::transformFor(c.turn, c.stored.width(), c.stored.height());
        QImage frame(c.frame, QImage::Format_ARGB32);
        frame.fill(Qt::black);
        frame.setPixel(0, 0, qRgb(255, 255, 255));
        const QImage upright = CompositionPicture::orient(frame, info);
        EXPECT_EQ(upright.size(), c.turn % 180 ? c.frame.transposed() : c.frame);
        EXPECT_EQ(qGray(upright.pixel(c.corner)), 255);
    }
}

TEST(Player, TheSoundClockPicksThePicture)
{
    TwoClips clips(true);
    Player player;
    player.replaceItem(clips.item());
    EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), 5) << "paused at the start";
    player.setRate(1);
    const media::AudioBuffer sound = player.pullSound(24000);
    EXPECT_EQ(sound.frameLength(), 24000);
    EXPECT_GT(std::abs(*std::max_element(sound.planes[0].begin(), sound.planes[0].end())), 0.3f);
    EXPECT_DOUBLE_EQ(player.currentTime(), 0.5);
    EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), 10);

    player.seek(1.73);  // the second clip, 0.23 s in
    EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), 2);
    player.setRate(2);
    player.pullSound(4800);
    EXPECT_NEAR(player.currentTime(), 1.93, 1e-9) << "twice as fast";
    EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), 4);

    player.setRate(-1);
    EXPECT_EQ(player.rate(), 0) << "no reverse play";
    EXPECT_FALSE(player.canPlayReverse());
    player.setRate(1);
    player.pullSound(48000 * 3);
    player.pullSound(100);
    EXPECT_DOUBLE_EQ(player.currentTime(), 2.5);
    EXPECT_EQ(player.rate(), 0) << "the end stops playback";
    EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), 9);

    player.replaceItem(nullptr);
    EXPECT_TRUE(player.waitForFrame().isNull());
    EXPECT_EQ(player.currentTime(), 0);
}

TEST(Player, AClockAtTheVeryEndShowsTheLastPicture)
{
    // 2.5 s at 10 fps: the end falls on the frame grid, where no picture starts.
    TwoClips clips;
    Player player;
    player.replaceItem(clips.item());
    for (double end : {2.5, 7.0}) {
        player.seek(end);
        const QImage picture = player.waitForFrame();
        ASSERT_FALSE(picture.isNull()) << end;
        EXPECT_EQ(vt::test::countedFrame(picture), 9) << end;
    }
}

TEST(Player, AComposerSlowerThanRealTimeStillMovesThePicture)
{
    // Every picture takes longer than its frame interval: 110 to 170 ms of
    // sound, varying from one to the next, at 10 frames a second. Every
    // picture is late, and the screen still shows the newest finished one
    // the sound has reached, so it changes at least every 250 ms.
    TempDir dir;
    struct Look {
        double clock;
        int shown;
        int newest;  // the newest finished picture at or before the clock
    };
    std::vector<Look> looks;  // on the composing thread
    std::promise<void> composedLast;
    std::minstd_rand spread(44);
    SlowComposer slow{[&](double) { return 11 + int(spread() % 7); }, 480};  // 10 ms blocks
    Player player;
    slow.player = &player;
    slow.look = [&] {
        const QImage picture = player.currentFrame();
        if (picture.isNull()) return;
        const double clock = player.currentTime();
        int newest = -1;
        for (double t : slow.composed)
            if (t <= clock + 1e-9) newest = std::max(newest, int(std::lround(t * 10)));
        looks.push_back({clock, vt::test::countedFrame(picture), newest});
    };
    auto item = countingItem(dir);
    item->composed = [&](double time) {
        slow(time);
        if (time >= 2.4 - 1e-9) composedLast.set_value();
    };
    player.setRate(1);
    player.replaceItem(item);
    ASSERT_EQ(composedLast.get_future().wait_for(vt::test::kHangCap), std::future_status::ready);

    ASSERT_GE(looks.size(), 2u) << "pictures show while playing";
    std::vector<int> seen;
    double changed = looks.front().clock, slowest = 0;
    for (const Look& l : looks) {
        EXPECT_EQ(l.shown, l.newest) << "at " << l.clock;
        if (seen.empty() || l.shown != seen.back()) {
            seen.push_back(l.shown);
            changed = l.clock;
        }
        slowest = std::max(slowest, l.clock - changed);
    }
    EXPECT_LE(slowest, 0.25) << "the longest the picture stood still while playing, in seconds of sound";
    EXPECT_GE(seen.size(), 10u);

    // The sound plays on to the end, however far ahead the last picture was.
    while (player.rate() > 0) player.pullSound(2400);
    const QImage last = player.waitForFrame();
    EXPECT_EQ(vt::test::countedFrame(last), 24) << "the end shows the last picture";
    if (vt::test::countedFrame(last) != seen.back()) seen.push_back(vt::test::countedFrame(last));
    EXPECT_EQ(player.droppedFrames(), 25 - std::int64_t(seen.size())) << "each picture is shown or dropped, once";
}

TEST(Player, PicturesAreAimedByWhatTheirStretchOfTheTimelineCosts)
{
    // Pictures from 1.0 s to 1.5 s cost 400 ms of sound each, like a title
    // card; the others 120 ms, also slower than real time. Once played
    // through, playing again, each picture is composed for where the clock
    // will be when it is done, judged by what its own stretch costs: it
    // shows within its frame interval, not a card's cost late.
    TempDir dir;
    struct Shown {
        int picture;
        double clock;
    };
    std::vector<Shown> shown[2];  // for each run, each picture when it first shows
    int run = 0;
    qint64 lastKey = 0;
    std::promise<void> composedLast[2];
    SlowComposer slow{[](double t) { return t >= 1.0 - 1e-9 && t < 1.5 - 1e-9 ? 40 : 12; }, 480};
    Player player;
    slow.player = &player;
    slow.look = [&] {
        const QImage picture = player.currentFrame();
        if (picture.isNull() || picture.cacheKey() == lastKey) return;
        lastKey = picture.cacheKey();
        shown[run].push_back({vt::test::countedFrame(picture), player.currentTime()});
    };
    auto item = countingItem(dir);
    item->composed = [&](double time) {
        slow(time);
        if (time >= 2.4 - 1e-9) composedLast[run].set_value();
    };
    player.setRate(1);
    player.replaceItem(item);
    ASSERT_EQ(composedLast[0].get_future().wait_for(vt::test::kHangCap), std::future_status::ready);
    while (player.rate() > 0) player.pullSound(2400);
    ASSERT_EQ(player.currentTime(), 2.5);

    run = 1;  // the composer is idle: it composed the last picture
    slow.composed.clear();
    player.setRate(1);
    player.seek(0);
    ASSERT_EQ(composedLast[1].get_future().wait_for(vt::test::kHangCap), std::future_status::ready);

    ASSERT_GE(shown[1].size(), 10u);
    EXPECT_TRUE(std::any_of(shown[1].begin(), shown[1].end(), [](const Shown& s) { return s.picture >= 10 && s.picture < 15; }))
        << "the dear stretch is shown too";
    for (const Shown& s : shown[1]) {
        EXPECT_LE(s.picture / 10.0, s.clock + 1e-6) << s.picture;
        EXPECT_LT(s.clock - s.picture / 10.0, 0.1 + 1e-6) << "picture " << s.picture << " shown at " << s.clock;
    }
}

// A title card from 1.0 s to 1.5 s whose pages each cost 800 ms of sound to
// draw (or as many 10 ms blocks as asked), the rest 30 ms, at 10 frames a
// second: each look records the clock and the picture on screen.
struct DearCard {
    static constexpr double end = 1.5;
    static bool onCard(double t) { return t >= 1.0 - 1e-9 && t < end - 1e-9; }
    struct Look {
        double clock;
        int shown;
    };
    TempDir dir;
    int pageBlocks;
    bool drawnAhead = false;  // the card's pages cost no more than the rest
    std::vector<Look> looks;  // on the composing thread
    std::promise<void> composedLast;
    SlowComposer slow{[this](double t) { return onCard(t) && !drawnAhead ? pageBlocks : 3; }, 480};  // 10 ms blocks
    Player player;

    explicit DearCard(int pageBlocks = 80) : pageBlocks(pageBlocks)
    {
        slow.player = &player;
        slow.look = [this] {
            const QImage picture = player.currentFrame();
            if (!picture.isNull()) looks.push_back({player.currentTime(), vt::test::countedFrame(picture)});
        };
        auto item = countingItem(dir);
        item->composed = [this](double time) {
            slow(time);
            if (time >= 2.4 - 1e-9) composedLast.set_value();
        };
        player.setRate(1);
        player.replaceItem(item);
    }
    // Plays on to the end once the last picture is composed.
    bool playedThrough()
    {
        const bool composed = composedLast.get_future().wait_for(vt::test::kHangCap) == std::future_status::ready;
        while (player.rate() > 0) player.pullSound(2400);
        return composed;
    }
    // Plays again from the start, the composer being idle at the end.
    void replay()
    {
        looks.clear();
        slow.composed.clear();
        composedLast = {};
        player.setRate(1);
        player.seek(0);
    }
};

TEST(Player, ACardLeavesTheScreenWithinTwoFramesOfItsEnd)
{
    // Its pages are drawn as they are reached, so the one on screen came
    // late. The picture after the card is of a stretch not composed before:
    // it is aimed by what the plain pictures cost, not the card's, or it
    // would be aimed far ahead and the card would stay up until the clock
    // got there.
    DearCard card;
    ASSERT_TRUE(card.playedThrough());
    std::optional<double> lastPageCame;
    int lastPage = -1;
    for (const DearCard::Look& l : card.looks)
        if (DearCard::onCard(l.shown / 10.0) && l.shown != lastPage) {
            lastPage = l.shown;
            lastPageCame = l.clock;
        }
    ASSERT_TRUE(lastPageCame) << "the card showed";
    const double gone = std::max(DearCard::end, *lastPageCame) + 0.2;
    for (const DearCard::Look& l : card.looks) {
        if (l.clock >= gone - 1e-9) {
            EXPECT_FALSE(DearCard::onCard(l.shown / 10.0)) << "the card still up at " << l.clock;
        }
    }
}

TEST(Player, AReplayOverPagesDrawnAheadIsNotPacedByWhatTheyCostBefore)
{
    // Played once while the card's pages were drawn as they were reached;
    // then they are drawn ahead, and the player is told. Played again, every
    // picture of the card shows, each within its frame interval.
    DearCard card;
    ASSERT_TRUE(card.playedThrough());
    card.drawnAhead = true;
    card.player.forgetComposeCosts();
    card.replay();
    ASSERT_TRUE(card.playedThrough());
    std::set<int> shown;
    for (const DearCard::Look& l : card.looks) {
        shown.insert(l.shown);
        EXPECT_LT(l.clock - l.shown / 10.0, 0.1 + 1e-6) << "picture " << l.shown << " shown at " << l.clock;
    }
    for (int k = 10; k < 15; ++k) EXPECT_TRUE(shown.contains(k)) << "page " << k << " never showed";
}

TEST(Player, AStretchLearnedAsDearIsMeasuredAgainOnTheNextRun)
{
    // The card's pages cost a second each on the first run, as on a busy
    // machine; then they get cheap, and nobody tells the player. Played
    // again, the card's stretch is composed and measured anew rather than
    // passed over on its old cost: the picture never stands still longer
    // than 250 ms, and the card shows.
    DearCard card(100);
    ASSERT_TRUE(card.playedThrough());
    card.drawnAhead = true;
    card.replay();
    ASSERT_TRUE(card.playedThrough());
    ASSERT_FALSE(card.looks.empty());
    double changed = card.looks.front().clock, longest = 0;
    int shown = card.looks.front().shown;
    bool cardShown = false;
    for (const DearCard::Look& l : card.looks) {
        if (l.shown != shown) {
            shown = l.shown;
            changed = l.clock;
        }
        longest = std::max(longest, l.clock - changed);
        cardShown = cardShown || DearCard::onCard(l.shown / 10.0);
    }
    EXPECT_LE(longest, 0.25) << "the longest the picture stood still, in seconds of sound";
    EXPECT_TRUE(cardShown);
}

TEST(Player, PausingShowsThePictureForTheClockEvenOneThatWasSkipped)
{
    // Playing skips pictures of the slow composer. Playback is paused where
    // the picture for the clock was skipped: the one shown then is the one
    // the clock stands at.
    TempDir dir;
    std::promise<void> inGap;
    bool stopped = false;  // on the composing thread
    double composing = 0;
    SlowComposer slow{[](double) { return 3; }};
    Player player;
    slow.player = &player;
    slow.look = [&] {
        const auto at = static_cast<int>(std::floor(player.currentTime() * 10 + 1e-9));
        const QImage shown = player.currentFrame();
        const bool skipped = at < std::lround(composing * 10) && (shown.isNull() || vt::test::countedFrame(shown) != at);
        if (player.currentTime() >= 0.5 && skipped && !stopped) {
            stopped = true;
            inGap.set_value();
        }
    };
    slow.stop = [&] { return stopped; };
    auto item = countingItem(dir);
    item->composed = [&](double time) {
        composing = time;
        slow(time);
    };
    player.setRate(1);
    player.replaceItem(item);
    ASSERT_EQ(inGap.get_future().wait_for(vt::test::kHangCap), std::future_status::ready);
    player.setRate(0);
    const auto at = static_cast<int>(std::floor(player.currentTime() * 10 + 1e-9));
    EXPECT_EQ(vt::test::countedFrame(player.waitForFrame()), at) << "paused at " << player.currentTime();
}

TEST(Player, ASlowFirstPictureDoesNotSendPlaybackAhead)
{
    // The first picture of a run also opens the decoders and decodes from a
    // key frame; here it takes 2 s, the others next to nothing. Paused at
    // 1.0 s, pictures are composed ahead; once playing, the next one must
    // follow on from them rather than leap past the words that begin at the
    // playhead (1.0 to 1.5 s).
    TempDir dir;
    std::mutex lock;
    std::vector<double> times;
    const auto composed = [&] {
        std::lock_guard guard(lock);
        return times.size();
    };
    Player player;
    auto item = countingItem(dir);
    item->composed = [&](double time) {
        if (time == 1.0) std::this_thread::sleep_for(std::chrono::seconds(2));
        std::lock_guard guard(lock);
        times.push_back(time);
    };
    player.seek(1.0);
    player.replaceItem(item);
    // Showing 1.0 makes room for one more: 1.0 to 1.3 while paused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.currentFrame().isNull() && composed() == 4; }, vt::test::kHangCapMs));
    player.setRate(1);
    player.pullSound(4800);  // a sound device takes one frame interval
    player.currentFrame();   // 1.1 shows, which makes room again
    ASSERT_TRUE(QTest::qWaitFor([&] { return composed() == 5; }, vt::test::kHangCapMs));
    std::lock_guard guard(lock);
    EXPECT_LT(times[4], 1.5) << "the first picture composed while playing";
}

TEST(Player, FallenBehindItDecodesOnlyWhatOtherPicturesNeed)
{
    // Two B-frames between reference frames (0, 3, 6, …), none referred
    // to. Every picture takes 250 ms of sound at 10 frames a second, so the
    // player skips pictures all along: it then reads its source catching up,
    // and what it shows are reference frames, never a B-frame.
    TempDir dir;
    std::vector<int> shown;  // on the composing thread
    bool done = false;       // on the composing thread, which runs until the player goes
    std::promise<void> composedLast;
    SlowComposer slow{[](double) { return 25; }, 480};  // 10 ms blocks
    Player player;
    slow.player = &player;
    slow.look = [&] {
        const QImage picture = player.currentFrame();
        if (!done && !picture.isNull() && (shown.empty() || vt::test::countedFrame(picture) != shown.back()))
            shown.push_back(vt::test::countedFrame(picture));
    };
    auto item = countingItem(dir, "-g 30 -bf 2 -x264-params b-adapt=0:b-pyramid=none");
    item->composed = [&](double time) {
        slow(time);
        if (time >= 2.0 && !std::exchange(done, true)) composedLast.set_value();
    };
    player.setRate(1);
    player.replaceItem(item);
    ASSERT_EQ(composedLast.get_future().wait_for(vt::test::kHangCap), std::future_status::ready);
    player.setRate(0);

    ASSERT_GE(shown.size(), 4u) << "the picture moves";
    // The decoder's threads (one a core) read ahead of the first picture,
    // composed before the player knew it was behind: frames they decoded
    // then may be shown as they are. From the second second on, every
    // frame shown was decoded while catching up.
    constexpr int decodedAhead = 10;
    int caughtUp = 0;
    for (int frame : shown) {
        if (frame < decodedAhead) continue;
        ++caughtUp;
        EXPECT_EQ(frame % 3, 0) << "frame " << frame << " shown while catching up";
    }
    EXPECT_GE(caughtUp, 2) << "pictures shown while catching up";
}
