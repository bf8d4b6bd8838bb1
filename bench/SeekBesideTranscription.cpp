// The wait from a seek in the editor to the picture for the playhead, as
// after a click on the scrubber: with nothing beside it, and while a 3 min
// clip just added to the project is transcribed. The editor runs on the
// program's own player, media reading and engines (the built-in recognizer
// for English, then the face tracker), and composes at the preview's size
// from a 1920 × 1080 source with a key frame every 2 s. Each seek goes
// 7.31 s on through the first 30 s of the cut and finds the composer idle
// (see SeekWatch.h). The time of an iteration is the wait for its picture,
// `median_ms` the median wait; `transcribing` is 1 when the clip's job was
// still running after the last seek, so that every seek had it beside it.
// Run it on 2 cores: `taskset -c 0,1 bench_seekbesidetranscription`.
// Goal: beside the transcription, within 1.5 times the time alone.
//
// On 2 cores of a machine loaded about 20 deep, two runs each: with the
// preview's threads ranked below the transcription, 1920 and 1692 ms
// beside it against 340 and 181 ms alone (medians); with the preview ranked
// above it, 174 and 230 ms beside it against 211 and 230 ms alone.

#include "OffscreenApplication.h"
#include "SeekWatch.h"
#include "StillClock.h"
#include "editor/ClipMediaService.h"
#include "editor/EditorModel.h"
#include "editor/PlayerService.h"
#include "platform/HandedOver.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "support/Waits.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vt;

namespace {

constexpr double sourceSeconds = 32;

const std::filesystem::path& source()
{
    static const std::filesystem::path file = test::cachedMedia(
        "vellumtide-bench-scrub-source.mp4", "-f lavfi -i testsrc2=size=1920x1080:rate=30 -f lavfi -i sine=f=220:r=48000 -t " +
                                                 std::to_string(sourceSeconds) + " -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac");
    return file;
}

// A face over three minutes of the shared speech recording, read again and again.
const std::filesystem::path& talk()
{
    static const std::filesystem::path file = test::cachedMedia(
        "vellumtide-bench-talk-3min.mp4", "-loop 1 -framerate 30 -i " + test::shellQuote(test::sharedFixture("face-portrait.png").string()) +
                                              " -stream_loop -1 -i " + test::shellQuote(test::sharedFixture("speech-en-11s.wav").string()) +
                                              " -t 180 -vf scale=720:720 -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac");
    return file;
}

Project scrubProject()
{
    Project p;
    p.name = "Scrub";
    p.videoPath = source().string();
    p.sourceDuration = sourceSeconds;
    p.localeID = "en-US";
    for (double t = 0.5; t + 0.5 < sourceSeconds; t += 0.5) {
        Word w;
        w.text = "word";
        w.start = t;
        w.end = t + 0.4;
        p.words.push_back(w);
    }
    return p;
}

void require(bool holds, const char* what)
{
    if (!holds) throw std::runtime_error(what);
}

void seekToPicture(benchmark::State& state, bool besideTranscription)
{
    bench::application();
    test::TempDir home;
    test::ScopedEnv data{"XDG_DATA_HOME", home.path().string()};
    test::ScopedEnv config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    if (besideTranscription) talk();
    auto player = std::make_shared<PlayerService>(QSize(540, 960), false);
    auto model = std::make_unique<EditorModel>(
        scrubProject(), nullptr, EditorServices{player, std::make_shared<ClipMediaService>(), nullptr, nullptr, std::make_shared<bench::StillClock>()});
    require(test::waitFor([&] { return !model->isLoading() && player->item(); }), "the editor never opened");
    if (besideTranscription) {
        model->addClip(talk().string());
        require(test::waitFor([&] { return !model->clipJobs().empty(); }),
                "the added clip was never transcribed");
    }

    auto watch = std::make_shared<bench::SeekWatch>();
    auto item = std::make_shared<PlayerItem>(*player->item());
    item->composed = [watch](double time) { watch->composed(time); };
    watch->sought(player->player().currentTime());
    player->player().replaceItem(item);
    watch->waitReady();
    watch->waitIdle();
    double at = 0;
    std::vector<double> waits;  // ms
    for (auto _ : state) {
        state.PauseTiming();
        at = 1 + std::fmod(at + 7.31, sourceSeconds - 3);
        state.ResumeTiming();
        const auto asked = std::chrono::steady_clock::now();
        model->seekExactly(at);
        watch->sought(at);
        watch->waitReady();
        waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
        state.PauseTiming();
        watch->waitIdle();
        state.ResumeTiming();
    }
    std::nth_element(waits.begin(), waits.begin() + waits.size() / 2, waits.end());
    state.counters["median_ms"] = waits[waits.size() / 2];
    QCoreApplication::processEvents();  // the job's end, if it came
    state.counters["transcribing"] = model->clipJobs().empty() ? 0 : 1;
    watch->letGo();
    model.reset();  // stops the transcription where it is
    longJobPool().waitForDone();
}

void BM_SeekAlone(benchmark::State& state) { seekToPicture(state, false); }
void BM_SeekBesideTranscription(benchmark::State& state) { seekToPicture(state, true); }

}  // namespace

BENCHMARK(BM_SeekAlone)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();
BENCHMARK(BM_SeekBesideTranscription)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

int main(int argc, char** argv) { return vt::bench::runOffscreen(argc, argv); }
