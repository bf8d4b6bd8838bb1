/*
 * Builds an editor on fakes and installs its sound and picture jobs with test engines that read
 * this rig's fields each time they run. Tests set a failure text, the analysis gate or the
 * correction count before or during a job, and the engines pick the change up through their
 * captured `this`. `open` must run before `editor()` or `jobs` are used, since both reach into the
 * rig it creates. The microphone is one shared `Mic` whose sink the test calls to feed samples
 * while a recording runs.
 */
#pragma once
// An editor on fakes with its sound and picture jobs on test engines: a
// cleaner, a mood synthesizer, a camera-path analyser and a microphone that
// the test controls, all in throw-away data and settings folders.

#include "editor/EditorFakes.h"
#include "editor/SoundPictureJobs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSlider>
#include <QTest>

#include <future>
#include <stdexcept>

namespace vt::test {

struct SoundPictureRig : EditorTest {
    // When set, the cleaner throws a runtime_error with this text instead of writing its
    // destination file.
    std::optional<std::string> cleanupFailure;
    // When set, the music generator throws with this text instead of writing a file.
    std::optional<std::string> musicFailure;
    // When set, the analysis throws with this text, but only after it has reported 0.25 progress
    // and passed the gate.
    std::optional<std::string> analysisFailure;
    std::shared_future<void> analysisGate;  // when set, the analysis waits for it
    // Counts calls to the correction engine, so a test can tell whether a correction was
    // recomputed or reused.
    int corrections = 0;
    // Shared between the rig and every sound source the recorder builds: `sink` is set while a
    // source is started and null after it stops.
    struct Mic {
        SoundSource::Sink sink;
    };
    std::shared_ptr<Mic> mic = std::make_shared<Mic>();
    std::unique_ptr<EditorRig> rig;
    // Not owned here; points at the bundle `install` returns in `open`, and is null before `open`.
    SoundPictureJobs* jobs = nullptr;

    void open(Project p = sampleProject())
    {
        rig = std::make_unique<EditorRig>(std::move(p));
        EditorModel& model = **rig;
        auto clock = rig->clock;
        // The cleaner ignores its input, ranges and settings; on success it only writes "clean" to
        // the destination so later steps find a file there.
        auto cleaner = [this](const std::filesystem::path&, const std::vector<ClosedRange<double>>&, const AudioCleanup&,
                              const std::filesystem::path& destination, const AudioCleaner::Progress&, const CancelToken&) {
            if (cleanupFailure) throw std::runtime_error(*cleanupFailure);
            writeFile(destination, "clean");
        };
        auto generate = [this](const MusicGenerator::Mood& mood, const CancelToken&) {
            if (musicFailure) throw std::runtime_error(*musicFailure);
            // One file per mood in the rig's throw-away folder: a mood with id "calm" gives
            // `<dir>/calm.m4a`.
            const auto file = dir.path() / (mood.id + ".m4a");
            writeFile(file, "music");
            return file;
        };
        auto analyze = [this](const std::filesystem::path&, const SourceVideoInfo&, const std::function<void(double)>& progress,
                              const CancelToken&) {
            progress(0.25);
            // Progress is reported before the wait, so a test holding the gate sees a running
            // analysis at 0.25.
            if (analysisGate.valid()) analysisGate.wait();
            if (analysisFailure) throw std::runtime_error(*analysisFailure);
            // A fixed three-sample path, so every analysis gives the same result.
            return CameraPath{{0, 1, 2}, {0, 0.02, 0}, {0, 0, 0.01}};
        };
        auto correct = [this](const CameraPath& path, double strength) {
            ++corrections;
            StabilizationCorrection c;
            c.t = path.t;
            c.dx = std::vector<double>(path.t.size(), 0);
            c.dy = c.dx;
            // Zoom grows linearly with strength and the offsets stay zero: strength 0.6 gives
            // 1.034 and 0.3 gives 1.017.
            c.zoom = 1 + 0.034 * strength / 0.6;
            return c;
        };
        // Hands its sink to the shared `Mic` and always reports a successful start; `stop` clears
        // it, so a test can see whether recording is live.
        struct Source final : SoundSource {
            std::shared_ptr<Mic> mic;
            bool start(Sink sink) override
            {
                mic->sink = std::move(sink);
                return true;
            }
            void stop() override { mic->sink = nullptr; }
        };
        // Each source the recorder's factory makes gets a copy of the same `Mic` pointer, so every
        // recording feeds the one sink the test holds.
        auto recorder = std::make_unique<VoiceRecorder>([m = mic] {
            auto s = std::make_unique<Source>();
            s->mic = m;
            return s;
        });
        // Transcription always yields the single word "hi" from 0.2 to 0.5 s, whatever the audio
        // or language.
        auto transcribe = [](const std::filesystem::path&, const std::string&, double, const std::function<void(double)>&, const CancelToken&) {
            return std::vector<Word>{word("hi", 0.2, 0.5)};
        };
        jobs = &SoundPictureJobs::install(
            model, std::make_unique<SoundPictureJobs>(new AudioCleanupJobs(model, clock, cleaner), new MusicCommands(model, generate),
                                                      new VoiceoverWorkflow(model, clock, std::move(recorder), transcribe),
                                                      new GradeActions(model), new StabilizeActions(model, clock, analyze, correct)));
    }
    EditorModel& editor() { return **rig; }
    // Lets worker results reach the main thread.
    static void settle()
    {
        // Five passes of up to 5 ms each, so results that queue further events in turn also get
        // handled.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

// Drags a slider by hand from its start to `fraction` of its track, in
// several steps, and lets go.
inline void drag(QSlider* slider, double fraction)
{
    // With the slider held down, the value changes below count as a user drag until it is
    // released.
    slider->setSliderDown(true);
    for (int step = 1; step <= 5; ++step)
        slider->setValue(slider->minimum() + int((slider->maximum() - slider->minimum()) * fraction * step / 5));
    slider->setSliderDown(false);
}

// True for a widget that would be visible once its window is, even when that window itself is not
// shown; false for null.
inline bool shown(const QWidget* w) { return w && w->isVisibleTo(w->window()); }

}  // namespace vt::test
