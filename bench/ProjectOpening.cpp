// How long the window's thread keeps the user waiting while a project of six
// long clips (11 minutes in all, a transcript over them) opens from the home
// screen's "Continue Editing", on the program's real window: from the click
// until the editor has read every clip, drawn its filmstrip and waveform and
// a second more has passed. A thread of the bench posts a stamped call to
// the window's thread every 5 ms; `longest_wait_ms` is the longest any of
// them waited there (the worst over the runs; a click made then would have
// waited as long), `median_longest_ms` the middle run's, `open_s` the mean
// time until the editor had it all.
//
// Five clips are a webcam's H.264 1080p30, one a phone's HEVC 10-bit stored
// turned (PhoneSources.h), each 110 s; made once into the system's temporary
// folder and reused by later runs (about ten minutes the first time, on a
// busy machine; made before pinning, it goes faster). Each run starts a fresh
// window over a fresh data folder, and takes about two minutes on two cores.
// For the figure that matters run it on two cores:
// `taskset -c 0,1 ./bench_projectopening`. The goal: under 100 ms.
//
// On 2 cores, three runs a time: with the editor's loads on Qt's own pool,
// on which Qt fills and converts large pictures for the window's paints, the
// longest wait was 80 s of an 88 s opening (the first paint queued behind
// every load); with them on the program's own pool, 81 ms in two tries (the
// middle runs' 45 and 54 ms).

#include "HourOfSpeech.h"
#include "OffscreenApplication.h"
#include "PhoneSources.h"
#include "app/AppModel.h"
#include "app/AppSettings.h"
#include "editor/EditorModel.h"
#include "model/ProjectStore.h"
#include "platform/HandedOver.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "ui/home/ContinueCard.h"
#include "ui/home/HomeView.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/theme/PrimaryActionButton.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vt;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double clipSeconds = 110;
constexpr int clipCount = 6;

double probedSeconds(const std::filesystem::path& file)
{
    const std::string out = test::commandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 " + test::shellQuote(file.string()));
    const double seconds = std::atof(out.c_str());
    if (seconds <= 0) throw std::runtime_error("ffprobe read no length from " + file.string());
    return seconds;
}

// Six files of their own: copies of one webcam talk, and the phone's.
std::vector<std::filesystem::path> clipFiles()
{
    const auto webcam = bench::webcamTalk(clipSeconds);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < clipCount; ++i)
        files.push_back(test::cachedMedia("vellumtide-bench-opening-" + std::to_string(i) + ".mp4",
                                          "-i " + test::shellQuote(webcam.string()) + " -c copy"));
    files.insert(files.begin() + 2, bench::phoneTalk(clipSeconds, false, 30));
    return files;
}

Project sixClips()
{
    static const std::vector<std::filesystem::path> files = clipFiles();
    std::vector<VideoClip> clips;
    double total = 0;
    for (const auto& file : files) {
        VideoClip clip;
        clip.path = file.string();
        clip.name = file.filename().string();
        clip.duration = probedSeconds(file);
        total += clip.duration;
        clips.push_back(std::move(clip));
    }
    // Words 0.36 s apart with a pause every 60: as many as fit the clips.
    Project project = bench::hourOfSpeech(static_cast<int>(total / 22.6 * 60) - 60, files.front().string());
    project.name = "Six long clips";
    project.clips = std::move(clips);
    project.syncClips();
    return project;
}

// Posts a stamped call to the window's thread every 5 ms from a thread of
// its own, and keeps the longest any of them waited.
class WaitProbe : public QObject {
public:
    WaitProbe()
        : thread_([this] {
              while (!stopped_) {
                  postTo(this, [this, sent = Clock::now()] { longest_ = std::max(longest_, Clock::now() - sent); });
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~WaitProbe() override
    {
        stopped_ = true;
        thread_.join();
    }
    double longestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }

private:
    Clock::duration longest_{};
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

// Runs the window's event loop, as the program's own runs, until `done`
// holds (looked at every 20 ms); false after `capMs`.
bool runUntil(const std::function<bool()>& done, int capMs)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(capMs, &loop, &QEventLoop::quit);
    look.start(20);
    if (!done()) loop.exec();
    return done();
}

void runFor(int ms)
{
    runUntil([] { return false; }, ms);
}

// Every clip's sound and pictures read and laid out, nothing loading.
bool opened(AppModel& app)
{
    EditorModel* editor = app.editor();
    if (!editor || editor->isLoading() || editor->isRefreshing() || editor->filmstrip().empty()) return false;
    const auto filled = [](const auto& perClip) {
        return perClip.size() == clipCount && std::all_of(perClip.begin(), perClip.end(), [](const auto& e) { return !e.second.empty(); });
    };
    return filled(editor->clipPeaks()) && filled(editor->clipFrames());
}

struct Opening {
    double longestMs = 0;
    double seconds = 0;
};

// One run: a fresh data folder and window, the home screen, the click.
Opening openOnce(const Project& project)
{
    test::TempDir home;
    const test::ScopedEnv data("XDG_DATA_HOME", (home / "data").string());
    const test::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    const test::ScopedEnv cache("XDG_CACHE_HOME", (home / "cache").string());
    AppSettings::set(AppSettings::hasOnboardedKey, true);
    AppSettings::set("editorTipsSeen", true);
    ProjectStore::save(project);

    Opening result;
    {
        AppModel app;
        MainWindow window(app);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, 60000)) throw std::runtime_error("the window did not show");
        app.enterProjects();
        HomeView* homeView = window.rootView()->homeView();
        if (!runUntil([&] { return homeView && homeView->continueCard(); }, 60000)) throw std::runtime_error("no Continue Editing");
        runFor(1500);  // the home screen's entrance and posters

        const auto start = Clock::now();
        {
            const WaitProbe probe;
            QTest::mouseClick(homeView->continueCard()->button(), Qt::LeftButton);
            if (!runUntil([&] { return opened(app); }, 600000)) throw std::runtime_error("the project did not open");
            result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            runFor(1000);
            QCoreApplication::processEvents();
            result.longestMs = probe.longestMs();
        }
        app.closeEditor();
    }
    // What the editor left running ends before the next run starts.
    sharedPool().waitForDone();
    longJobPool().waitForDone();
    QCoreApplication::processEvents();
    return result;
}

void BM_ContinueEditingSixLongClips(benchmark::State& state)
{
    // A common desktop's screen: on the offscreen platform's own 800 x 600
    // the window would be smaller than the editor's least size, and paint
    // less than a user's does.
    bench::widgetApplication("offscreen:configfile=" VT_TEST_SCREEN_CONFIG);
    const Project project = sixClips();
    std::vector<double> longest;
    double seconds = 0;
    for (auto _ : state) {
        const Opening run = openOnce(project);
        longest.push_back(run.longestMs);
        seconds += run.seconds;
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest_wait_ms"] = longest.back();
    state.counters["median_longest_ms"] = longest[longest.size() / 2];
    state.counters["open_s"] = seconds / static_cast<double>(longest.size());
}

}  // namespace

BENCHMARK(BM_ContinueEditingSixLongClips)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
