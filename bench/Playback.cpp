// Playing 30 s of a 1080 × 1920 project with captions through the player,
// rendered to memory: pictures composed ahead on the player's worker thread
// from a 1920 × 1080 source with sound, the sound mixed and pulled in 20 ms
// blocks like a sound device does, and each block's picture taken. The
// output is cut in four places (four pieces, declicked). Two picture sizes:
// composed at the full render size and shown at the editor's preview size,
// and composed at the preview size itself. Real time is 30 s; the counter
// says how many times faster than real time the whole run was. Run it on 2
// cores (taskset -c 0,1) for the figure that matters.
//
// The RealTime runs play as the editor does: the sound is taken at the pace
// a sound device takes it and the screen shows whatever picture is current,
// so a composer that cannot keep up drops pictures instead of waiting for
// them. They count the pictures shown and dropped of the 900 in the output.
// The Slowed run adds 40 ms to every picture, more than a frame interval,
// as on a machine too busy to compose in time.
//
// The MatchCut runs play as the editor's preview does (composed at the
// preview size, with the card's pages drawn for the full render size when
// drawn beforehand) from 8 s to 12 s of the output
// with an editorial match cut from 9 s to 11 s, whose pages change seven
// times a second: first with its pages drawn as they are reached; then with
// them drawn beforehand by the editor's own picture service, as the editor
// does when a project opens or a card is placed; and last played a second
// time, after a first pass that drew them as reached and the service drawing
// the rest, the player having been told, as the editor's is, to forget what
// the first pass cost. They report the slowest wait between two shown
// pictures in that stretch, in real milliseconds, and the pictures shown
// while the card is up. On 2 cores of a machine loaded about 20 deep: drawn
// as reached, 640 to 776 ms and 3 pictures (each page costs most of a second
// to draw the first time); drawn beforehand, 46 to 81 ms and 54 to 60
// pictures; played again, 48 to 121 ms and 48 to 60 pictures, where a player
// still pacing the card by its first pass gave 524 ms and 27. Dropping every
// late picture, as the player once did, gave 4025 ms with no picture of the
// card, and 1199 ms with 4.

#include "OffscreenApplication.h"
#include "BenchCaptions.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "editor/PlayerEngine.h"
#include "platform/media/VideoFrameReader.h"
#include "video/CompositionBuilder.h"
#include "video/MediaLoading.h"
#include "video/Player.h"
#include "editor/EnginePictures.h"
#include "SeekWatch.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <thread>

using namespace vt;

namespace {

constexpr double sourceSeconds = 34;

const std::filesystem::path& source()
{
    static const std::filesystem::path file = test::cachedMedia(
        "vellumtide-bench-playback-source.mp4", "-f lavfi -i testsrc=size=1920x1080:rate=30 -f lavfi -i sine=f=220:r=48000 -t " +
                                                    std::to_string(sourceSeconds) + " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac");
    return file;
}

RenderSnapshot snapshot(const EditPlan& plan, RenderSize size)
{
    RenderSnapshot snap;
    snap.plan = plan;
    snap.renderSize = size;
    snap.reframe = ReframeMode::center;
    bench::addCaptions(snap, 30);
    return snap;
}

constexpr std::int64_t block = 960;  // 20 ms of sound

std::shared_ptr<const PlayerItem> playerItem(RenderSize renderSize, QSize shown, int decodeEdge, int extraMs = 0)
{
    vt::bench::application();
    BuildRequest request;
    request.clips = {{Uuid::random(), source(), 0, sourceSeconds, SourceVideoInfo{1920, 1080, {}, 30, sourceSeconds, false, std::nullopt}, std::nullopt, 1}};
    request.plan.segments = {{0, 8, 0}, {9, 16, 8}, {17, 25, 15}, {26, 33, 23}};
    const BuildResult built = CompositionBuilder::build(request);
    auto item = std::make_shared<PlayerItem>(PlayerItem{built.composition, built.audioMix, built.clipTracks,
                                                        std::make_shared<RenderState>(snapshot(request.plan, renderSize)),
                                                        built.outputLength, 30, shown, decodeEdge, {}});
    if (extraMs > 0) item->composed = [extraMs](double) { std::this_thread::sleep_for(std::chrono::milliseconds(extraMs)); };
    return item;
}

void play(benchmark::State& state, RenderSize renderSize, QSize shown, int decodeEdge)
{
    const auto item = playerItem(renderSize, shown, decodeEdge);
    std::int64_t dropped = 0;
    for (auto _ : state) {
        Player player;
        player.replaceItem(item);
        player.setRate(1);
        while (player.rate() > 0) {
            benchmark::DoNotOptimize(player.pullSound(block));
            benchmark::DoNotOptimize(player.waitForFrame());
        }
        dropped += player.droppedFrames();
    }
    state.counters["times_real_time"] = benchmark::Counter(item->duration * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["dropped_frames"] = double(dropped) / double(state.iterations());
}

void playRealTime(benchmark::State& state, RenderSize renderSize, QSize shown, int decodeEdge, int extraMs = 0)
{
    const auto item = playerItem(renderSize, shown, decodeEdge, extraMs);
    std::int64_t dropped = 0, pictures = 0;
    for (auto _ : state) {
        Player player;
        player.replaceItem(item);
        // Not waitForFrame: that would make the player compose for a clock
        // that stands still while it waits.
        while (player.currentFrame().isNull()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        player.setRate(1);
        qint64 lastKey = 0;
        auto next = std::chrono::steady_clock::now();
        while (player.rate() > 0) {
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
            benchmark::DoNotOptimize(player.pullSound(block));
            const QImage picture = player.currentFrame();
            if (picture.cacheKey() != lastKey) ++pictures;
            lastKey = picture.cacheKey();
        }
        dropped += player.droppedFrames();
    }
    state.counters["shown_frames"] = double(pictures) / double(state.iterations());
    state.counters["dropped_frames"] = double(dropped) / double(state.iterations());
}

// How a card's pages come to be drawn before the measured pass.
enum class Pages {
    asReached,     // drawn as playback reaches them
    drawnAhead,    // by the editor's picture service, before playback
    replayed,      // drawn as reached in a first pass, the rest by the service, then played again
};

struct CardPass {
    double slowestGap = 0;  // real milliseconds between two shown pictures
    int cardPictures = 0;   // pictures shown while the card is up
};

// Plays from the player's clock, once its first picture is up, at the pace
// a sound device takes the sound and while `goOn()` holds; `shown(still)`
// hears of each new picture with how long the one before it stood, in real
// milliseconds. Gives how long the last one had stood at the end.
template <class GoOn, class Shown>
double playAtSoundPace(Player& player, GoOn goOn, Shown shown)
{
    const auto ms = [](auto duration) { return std::chrono::duration<double, std::milli>(duration).count(); };
    while (player.currentFrame().isNull()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    player.setRate(1);
    qint64 lastKey = player.currentFrame().cacheKey();
    auto next = std::chrono::steady_clock::now();
    auto changed = next;
    while (player.rate() > 0 && goOn()) {
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
        benchmark::DoNotOptimize(player.pullSound(block));
        const qint64 key = player.currentFrame().cacheKey();
        if (key == lastKey) continue;
        const auto now = std::chrono::steady_clock::now();
        shown(ms(now - changed));
        lastKey = key;
        changed = now;
    }
    return ms(std::chrono::steady_clock::now() - changed);
}

// Plays from `from` to `to` in real time, the sound taken in 20 ms blocks.
CardPass playCardStretch(Player& player, double from, double to, const PlacedMatchCut& placed)
{
    CardPass pass;
    // On a replay the picture of the last pass's end is still up: the
    // stretch starts from the picture for `from`.
    const qint64 before = player.currentFrame().cacheKey();
    player.setRate(0);
    player.seek(from);
    while (player.currentFrame().isNull() || player.currentFrame().cacheKey() == before)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double last = playAtSoundPace(player, [&] { return player.currentTime() < to; }, [&](double still) {
        pass.slowestGap = std::max(pass.slowestGap, still);
        const double clock = player.currentTime();
        if (clock >= placed.start && clock < placed.start + placed.cut.duration) ++pass.cardPictures;
    });
    pass.slowestGap = std::max(pass.slowestGap, last);
    return pass;
}

void playMatchCut(benchmark::State& state, Pages pages)
{
    constexpr double from = 8, cardStart = 9, to = 12;
    PlacedMatchCut placed;
    placed.cut.word = "Coffee";
    placed.cut.style = MatchCut::Style::editorial;
    placed.cut.seed = 1 + static_cast<int>(pages);  // cards of their own in the shared frame cache
    placed.cut.duration = 2;
    placed.cut.cutsPerSecond = 7;
    placed.start = cardStart;
    const auto plain = playerItem({1080, 1920}, {540, 960}, 960);
    RenderSnapshot snap = *plain->state->load();
    snap.matchCuts = {placed};
    auto item = std::make_shared<PlayerItem>(*plain);
    item->state = std::make_shared<RenderState>(snap);
    EnginePictures pictures;
    if (pages == Pages::drawnAhead) pictures.prewarm({placed.cut}, {1080, 1920});
    CardPass measured;
    for (auto _ : state) {
        Player player;
        player.replaceItem(item);
        if (pages == Pages::replayed) {
            playCardStretch(player, from, to, placed);
            pictures.prewarm({placed.cut}, {1080, 1920});
            player.forgetComposeCosts();  // as the editor's player is told once the pages are in
        }
        measured = playCardStretch(player, from, to, placed);
    }
    state.counters["slowest_gap_ms"] = measured.slowestGap;
    state.counters["card_shown_frames"] = measured.cardPictures;
}

// The first picture a paused player shows after a seek, as the preview has
// it after a click on the scrubber or a word: composed at the playhead's own
// time, between two frames of the grid, at the preview size. Each seek goes
// 7.31 s on through the four pieces of the cut, so it lands anywhere between
// two key frames. Every seek finds the composer idle, as a click after a
// pause does: once the picture for the playhead is in, the composer's next
// picture ahead is held back until the next seek. The time of an iteration
// is the wait from the seek to that picture. The Rebuild run gives the
// player a new item of the same cut with each seek, as an edit's rebuild
// does, so the sources are opened anew for its first picture.
void pausedSeek(benchmark::State& state, bool rebuild)
{
    auto watch = std::make_shared<bench::SeekWatch>();
    auto item = std::make_shared<PlayerItem>(*playerItem({540, 960}, {}, 960));
    item->composed = [watch](double time) { watch->composed(time); };
    Player player;
    watch->sought(0);
    player.replaceItem(item);
    watch->waitReady();
    watch->waitIdle();
    double at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        at = 1 + std::fmod(at + 7.31, item->duration - 3);
        const auto fresh = rebuild ? std::make_shared<PlayerItem>(*item) : nullptr;
        state.ResumeTiming();
        if (fresh) player.replaceItem(fresh);
        player.seek(at);
        watch->sought(at);
        watch->waitReady();
        state.PauseTiming();
        watch->waitIdle();
        state.ResumeTiming();
    }
    // The picture the screen takes is the one composed for the playhead.
    benchmark::DoNotOptimize(player.currentFrame());
    watch->letGo();
}

// Phone recordings through the program's own path: HEVC Main 10 with
// B-frames, stored landscape with a display-matrix quarter turn (shown
// portrait), HLG BT.2020, the stereo sound a phone records beside it. The
// player item is made as the editor's player makes it (PlayerEngine::item,
// shown in the preview's own size at 150 %), and played at the pace a sound
// device takes the sound. They report the new pictures shown per second of
// media, the longest time one picture stood still (real milliseconds, from
// the first picture on), how many stills lasted over 250 ms and the pictures
// dropped. Goal on 4 cores
// (taskset -c 0-3): the 4K60 source shows at least 15 new pictures a second
// and no still is longer than 250 ms; the 1080p30 source shows every frame.
struct PhoneSource {
    const char* name;
    int width, height, fps;
    double seconds;
    bool hevc = true;  // else H.264 High, BT.709
};

constexpr PhoneSource phone4K60{"4k60", 3840, 2160, 60, 10};
constexpr PhoneSource phone1080p30{"1080p30", 1920, 1080, 30, 12};
constexpr PhoneSource phoneH264{"h264-1080p30", 1920, 1080, 30, 12, false};
constexpr QSize previewShown{648, 1152};  // the preview's surface at 150 % in the default window

const std::filesystem::path& phoneSource(const PhoneSource& p)
{
    static std::map<std::string, std::filesystem::path> made;
    auto& file = made[p.name];
    if (!file.empty()) return file;
    // Moving, grainy content at a phone's bit rate, so decoding costs what
    // a real recording's does; keyframes every 250 frames as x265 sets them.
    const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
    const std::string seconds = std::to_string(p.seconds);
    const std::string codec = p.hevc ? std::string("-c:v libx265 -preset ultrafast -pix_fmt yuv420p10le -b:v ") + (p.fps == 60 ? "40M" : "16M") +
                                           " -x265-params bframes=3:log-level=none:colorprim=bt2020:transfer=arib-std-b67:colormatrix=bt2020nc "
                                           "-color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc "
                                     : "-c:v libx264 -preset veryfast -profile:v high -bf 3 -pix_fmt yuv420p -b:v 16M ";
    const auto stored = test::cachedMedia(std::string("vellumtide-bench-phone-") + p.name + "-stored.mp4",
                                          "-f lavfi -i testsrc2=size=" + size + ":rate=" + std::to_string(p.fps) +
                                              ",noise=alls=8:allf=t -f lavfi -i sine=f=220:r=48000 -t " + seconds + " " + codec +
                                              "-c:a aac -ac 2");
    // This FFmpeg writes the rotate tag as a display matrix only when copying.
    file = test::cachedMedia(std::string("vellumtide-bench-phone-") + p.name + ".mp4",
                             "-i " + test::shellQuote(stored.string()) + " -c copy " + (p.hevc ? "-tag:v hvc1 " : "") +
                                 "-metadata:s:v rotate=90");
    return file;
}

std::shared_ptr<const PlayerItem> phoneItem(const PhoneSource& p)
{
    vt::bench::application();
    const auto file = phoneSource(p);
    const SourceVideoInfo info = MediaLoading::loadSourceVideoInfo(file);
    BuildRequest request;
    request.clips = {{Uuid::random(), file, 0, info.duration, info, std::nullopt, 1}};
    request.plan.segments = {{0, info.duration, 0}};
    RenderSnapshot snap = snapshot(request.plan, {1080, 1920});
    snap.reframe = ReframeMode::smart;
    return PlayerEngine::item(CompositionBuilder::build(request), std::make_shared<RenderState>(std::move(snap)), info.fps,
                              previewShown);
}

void playPhone(benchmark::State& state, const PhoneSource& source)
{
    const auto item = phoneItem(source);
    double pictures = 0, longestStill = 0, dropped = 0, longStills = 0;
    for (auto _ : state) {
        Player player;
        player.replaceItem(item);
        const double last = playAtSoundPace(player, [] { return true; }, [&](double still) {
            longestStill = std::max(longestStill, still);
            if (still > 250) ++longStills;
            ++pictures;
        });
        longestStill = std::max(longestStill, last);
        dropped += double(player.droppedFrames());
    }
    const double runs = double(state.iterations());
    state.counters["pictures_per_second"] = pictures / runs / item->duration;
    state.counters["longest_still_ms"] = longestStill;
    state.counters["stills_over_250ms"] = longStills / runs;
    state.counters["dropped_frames"] = dropped / runs;
    state.counters["decode_edge"] = item->decodeEdge;
}

// Reading a phone recording frame by frame at its stored size, as an export
// does: what each picture costs (the median and the slowest, in ms), the
// seeks made and the pictures decoded. Crossing a keyframe (`keyframe_ms`,
// the slowest of frames 248 to 252) costs no more than any other picture.
void readPhone(benchmark::State& state, const PhoneSource& source)
{
    const auto file = phoneSource(source);
    std::vector<double> costs;
    media::VideoFrameReader::Work work;
    for (auto _ : state) {
        media::VideoFrameReader reader(file);
        costs.clear();
        for (int n = 0; n < int(source.seconds * source.fps); ++n) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(reader.frameAt(double(n) / source.fps));
            costs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        work = reader.work();
    }
    // The first picture also opens the decoder and fills its threads.
    std::vector<double> sorted(costs.begin() + 1, costs.end());
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    state.counters["first_ms"] = costs.front();
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = sorted.back();
    state.counters["slowest_over_median"] = sorted.back() / median;
    state.counters["slowest_at_frame"] = double(std::max_element(costs.begin() + 1, costs.end()) - costs.begin());
    constexpr int keyframe = 250;  // x264's and x265's default spacing
    state.counters["keyframe_ms"] = *std::max_element(costs.begin() + keyframe - 2, costs.begin() + keyframe + 3);
    state.counters["seeks"] = double(work.seeks);
    state.counters["decoded"] = double(work.decoded);
}

// How fast the preview's reading of the 4K60 recording goes, as fast as it
// can, without a clock: every third frame, decoded for the preview's size,
// exactly and catching up. `times_real_time` over 1 is what a player needs
// to show 20 new pictures a second; it depends on the machine alone, not on
// how a clock and a composer share it.
void readPhoneForPreview(benchmark::State& state, media::ReadPace pace)
{
    const PhoneSource& source = phone4K60;
    const auto file = phoneSource(source);
    const int edge = phoneItem(source)->decodeEdge;
    media::VideoFrameReader::Work work;
    for (auto _ : state) {
        media::VideoFrameReader reader(file, edge, edge);
        for (int n = 0; n < int(source.seconds * source.fps); n += 3) benchmark::DoNotOptimize(reader.frameAt(double(n) / source.fps, 0, pace));
        work = reader.work();
    }
    state.counters["times_real_time"] = benchmark::Counter(source.seconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["decoded"] = double(work.decoded);
}

void BM_ReadPhone4K60ForPreview(benchmark::State& state) { readPhoneForPreview(state, media::ReadPace::exact); }
void BM_ReadPhone4K60ForPreviewCatchingUp(benchmark::State& state) { readPhoneForPreview(state, media::ReadPace::catchingUp); }
void BM_ReadPhone1080p30(benchmark::State& state) { readPhone(state, phone1080p30); }
void BM_ReadPhoneH264(benchmark::State& state) { readPhone(state, phoneH264); }
void BM_PlayPhone4K60(benchmark::State& state) { playPhone(state, phone4K60); }
void BM_PlayPhone1080p30(benchmark::State& state) { playPhone(state, phone1080p30); }

void BM_PausedSeekAtPreviewSize(benchmark::State& state) { pausedSeek(state, false); }
void BM_PausedRebuildAtPreviewSize(benchmark::State& state) { pausedSeek(state, true); }
void BM_PlayFullSizeShownAtPreview(benchmark::State& state) { play(state, {1080, 1920}, {}, 0); }
void BM_PlayAtPreviewSize(benchmark::State& state) { play(state, {540, 960}, {}, 960); }
void BM_PlayRealTimeFullSizeShownAtPreview(benchmark::State& state) { playRealTime(state, {1080, 1920}, {}, 0); }
void BM_PlayRealTimeAtPreviewSize(benchmark::State& state) { playRealTime(state, {540, 960}, {}, 960); }
void BM_PlayRealTimeSlowedAtPreviewSize(benchmark::State& state) { playRealTime(state, {540, 960}, {}, 960, 40); }
void BM_PlayRealTimeMatchCut(benchmark::State& state) { playMatchCut(state, Pages::asReached); }
void BM_PlayRealTimeMatchCutPrewarmed(benchmark::State& state) { playMatchCut(state, Pages::drawnAhead); }
void BM_PlayRealTimeMatchCutReplayed(benchmark::State& state) { playMatchCut(state, Pages::replayed); }

}  // namespace

BENCHMARK(BM_PlayFullSizeShownAtPreview)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayAtPreviewSize)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayRealTimeFullSizeShownAtPreview)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayRealTimeAtPreviewSize)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayRealTimeSlowedAtPreviewSize)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayRealTimeMatchCut)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayRealTimeMatchCutPrewarmed)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayRealTimeMatchCutReplayed)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PausedSeekAtPreviewSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PausedRebuildAtPreviewSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPhone4K60ForPreview)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadPhone4K60ForPreviewCatchingUp)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadPhone1080p30)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadPhoneH264)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayPhone4K60)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayPhone1080p30)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
