// The import of a talk from start to a saved project with words (wall time,
// one run each) and the built-in recognizer against a bare PocketSphinx
// decoder. Each benchmark's label is the machine's load (`uptime`) when it
// ended: the machine may be shared, so read the figures with it.
//
//   BM_ImportTalk60s       a 60 s talk, 1920 x 1080 at 25 fps, the shared portrait as the face
//   BM_ImportTalkHour      an hour of speech, 640 x 360 at 10 fps, the same face
//   BM_ImportPhone4K60     a phone's 30 s portrait talk, HEVC 10-bit at 4K and 60 fps, stored
//                          turned (PhoneSources.h); `over_length` is the time over the video's
//   BM_ImportWebcam1080p   a webcam's 30 s landscape talk, H.264 1080p30 (PhoneSources.h)
//   BM_TrackPhone4K60, BM_TrackWebcam1080p
//                          the face tracker alone on the same videos, the import's
//                          "Tracking the speaker" stage
//   BM_GatherSound         gathering 40 min of sound for the recognizer over gathering 10 min
//   BM_RecognizerOverBare  the recognizer on the 60 s talk's sound (model loads included)
//                          over one bare decoder going through it in one utterance with
//                          the same settings, over one with the library's defaults, and
//                          over the recognizer itself on one decoder
//
// For the two-core figure run the program under `taskset -c 0,1`. The talks
// are espeak-ng speech made once into a folder of the system's temporary
// folder (vellumtide-bench-talks) and reused by later runs.

#include "OffscreenApplication.h"
#include "PhoneSources.h"
#include "app/AppModel.h"
#include "video/effects/FaceTracker.h"
#include "platform/recognizer/FileRecognizer.h"
#include "platform/recognizer/PieceRecognizer.h"
#include "platform/recognizer/SpeechModels.h"
#include "support/SpokenAudio.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <pocketsphinx.h>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>

using namespace vt;

namespace {

using Clock = std::chrono::steady_clock;

void check(int status, const std::string& what)
{
    if (status != 0) throw std::runtime_error(what + " failed");
}

std::string machineLoad()
{
    std::array<char, 256> line{};
    FILE* pipe = ::popen("uptime", "r");
    if (!pipe) return "load unknown";
    std::string out = std::fgets(line.data(), int(line.size()), pipe) ? line.data() : "load unknown";
    ::pclose(pipe);
    const auto at = out.find("load average");
    out = at == std::string::npos ? out : out.substr(at);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A file made once by `make` into the cache folder, under a temporary name
// first so that an interrupted run leaves nothing half made.
std::filesystem::path cached(const std::string& name, const std::function<void(const std::filesystem::path&)>& make)
{
    const auto folder = std::filesystem::temp_directory_path() / "vellumtide-bench-talks";
    std::filesystem::create_directories(folder);
    const auto out = folder / name;
    if (std::filesystem::exists(out)) return out;
    const auto partial = folder / ("partial-" + name);
    make(partial);
    std::filesystem::rename(partial, out);
    return out;
}

std::filesystem::path spokenTalk()
{
    return cached("talk.wav", [](const std::filesystem::path& out) {
        test::TempDir dir;
        std::filesystem::copy_file(test::speakSentences(dir.path(), test::talkSentences()).wav, out);
    });
}

// The talk's sound repeated and cut to `seconds`.
std::filesystem::path talkSound(double seconds)
{
    const std::string name = "talk-" + std::to_string(int(seconds)) + "s.wav";
    return cached(name, [seconds](const std::filesystem::path& out) {
        const std::string talk = test::shellQuote(spokenTalk().string());
        check(test::run("sox -R " + talk + " " + test::shellQuote(out.string()) + " repeat " + std::to_string(int(seconds / 150) + 1) +
                        " trim 0 " + std::to_string(seconds)),
              "sox");
    });
}

// The shared portrait, still, over the sound.
std::filesystem::path talkVideo(double seconds, const std::string& size, int rate)
{
    const std::string name = "talk-" + std::to_string(int(seconds)) + "s-" + size + ".mp4";
    return cached(name, [&](const std::filesystem::path& out) {
        const auto [w, h] = std::pair(size.substr(0, size.find('x')), size.substr(size.find('x') + 1));
        check(test::run("ffmpeg -v error -y -loop 1 -framerate " + std::to_string(rate) + " -i " +
                        test::shellQuote(test::sharedFixture("face-portrait.png").string()) + " -i " +
                        test::shellQuote(talkSound(seconds).string()) + " -vf " + test::shellQuote("scale=-2:" + h + ",pad=" + w + ":" + h + ":(ow-iw)/2:0") +
                        " -c:v libx264 -preset ultrafast -tune stillimage -pix_fmt yuv420p -c:a aac -b:a 96k -shortest " +
                        test::shellQuote(out.string())),
              "ffmpeg");
    });
}

// Seconds from importVideo to the saved project; fails the benchmark when
// the import ends without one or without words.
double importSeconds(benchmark::State& state, const std::filesystem::path& video)
{
    bench::application();
    test::TempDir home;
    test::ScopedEnv data{"XDG_DATA_HOME", (home / "data").string()};
    test::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
    AppModel app;
    app.finishOnboarding();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!app.projects().empty() || app.screen() == Screen::home) loop.quit();
    });
    const auto start = Clock::now();
    app.importVideo(video);
    poll.start(5);
    loop.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (app.projects().empty() || app.projects().front().words.empty())
        state.SkipWithError(("the import saved no words: " + app.errorMessage().value_or("")).c_str());
    else
        state.counters["words"] = double(app.projects().front().words.size());
    // Let the editor or Shorts picker that opened settle before the model goes.
    QCoreApplication::processEvents();
    return seconds;
}

// User and system seconds of every thread of the process so far: on a busy
// machine the work done varies much less than the wall time it takes.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// `length`, when given, is the video's: `over_length` is then the import's
// time over it.
void runImport(benchmark::State& state, const std::filesystem::path& video, double length = 0)
{
    double took = 0, cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        const double seconds = importSeconds(state, video);
        cpu += processCpuSeconds() - cpuBefore;
        took += seconds;
        state.SetIterationTime(seconds);
    }
    if (length > 0 && state.iterations() > 0) state.counters["over_length"] = took / double(state.iterations()) / length;
    if (state.iterations() > 0) state.counters["process_cpu_s"] = cpu / double(state.iterations());
    state.counters["cores"] = double(usableCores());
    state.SetLabel(machineLoad());
}

void BM_ImportTalk60s(benchmark::State& state) { runImport(state, talkVideo(60, "1920x1080", 25)); }

void BM_ImportTalkHour(benchmark::State& state) { runImport(state, talkVideo(3600, "640x360", 10)); }

constexpr double kPhoneSeconds = 30;

void BM_ImportPhone4K60(benchmark::State& state)
{
    runImport(state, bench::phoneTalk(kPhoneSeconds, true, 60, talkSound(kPhoneSeconds)), kPhoneSeconds);
}

void BM_ImportWebcam1080p(benchmark::State& state)
{
    runImport(state, bench::webcamTalk(kPhoneSeconds, talkSound(kPhoneSeconds)), kPhoneSeconds);
}

void runTracker(benchmark::State& state, const std::filesystem::path& video)
{
    double took = 0, cpu = 0;
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuBefore = processCpuSeconds();
        const auto track = FaceTracker::analyze(video, kPhoneSeconds, {});
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        cpu += processCpuSeconds() - cpuBefore;
        took += seconds;
        state.SetIterationTime(seconds);
        if (!track) state.SkipWithError("no face was found");
        else samples = track->samples.size();
    }
    state.counters["samples"] = double(samples);
    if (state.iterations() > 0) {
        state.counters["over_length"] = took / double(state.iterations()) / kPhoneSeconds;
        state.counters["process_cpu_s"] = cpu / double(state.iterations());
    }
    state.counters["cores"] = double(usableCores());
    state.SetLabel(machineLoad());
}

void BM_TrackPhone4K60(benchmark::State& state) { runTracker(state, bench::phoneTalk(kPhoneSeconds, true, 60)); }

void BM_TrackWebcam1080p(benchmark::State& state) { runTracker(state, bench::webcamTalk(kPhoneSeconds)); }

std::size_t ours(const std::vector<std::int16_t>& audio, std::size_t decoders = usableCores())
{
    recognizer::PieceRecognizer engine(*recognizer::findModel("en-US"), decoders);
    std::size_t words = 0;
    const std::atomic<bool> stop{false};
    engine.recognize(audio, [&](std::vector<recognizer::Utterance> done) { for (const auto& u : done) words += u.words.size(); }, stop);
    return words;
}

// One decoder going through the whole sound in one utterance, made with
// `arguments` (the library's defaults for all the rest). The configuration
// keys its options by the argument strings, so they outlive it.
std::size_t bare(const std::vector<std::int16_t>& audio, std::vector<std::string> arguments)
{
    arguments.insert(arguments.end(), {"-logfn", "/dev/null"});
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    cmd_ln_t* config = cmd_ln_parse_r(nullptr, ps_args(), int32(argv.size()), argv.data(), TRUE);
    ps_decoder_t* ps = config ? ps_init(config) : nullptr;
    if (!ps) {
        if (config) cmd_ln_free_r(config);
        throw std::runtime_error("the bare decoder could not be made");
    }
    ps_start_utt(ps);
    for (std::size_t at = 0; at < audio.size(); at += 4096) ps_process_raw(ps, audio.data() + at, std::min<std::size_t>(4096, audio.size() - at), FALSE, FALSE);
    ps_end_utt(ps);
    std::size_t segments = 0;
    for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) ++segments;
    ps_free(ps);
    cmd_ln_free_r(config);
    return segments;
}

template <typename Work>
double secondsOf(Work&& work)
{
    const auto start = Clock::now();
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor is the bare decoder doing the same work: the recognizer's own
// model and search settings. The library's default settings (a heavier
// language weight, which prunes more) are timed too, as a second reference,
// and so is the recognizer on one decoder, which tells what the cores alone
// gain (the same phrases, normalisation and settings as on many).
void BM_RecognizerOverBare(benchmark::State& state)
{
    const auto audio = recognizer::readRecognizerAudio(talkSound(60));
    const auto model = *recognizer::findModel("en-US");
    const std::vector<std::string> files{"-hmm", model.acousticModel->string(), "-lm", model.languageModel->string(), "-dict",
                                         model.dictionary->string()};
    double oursSeconds = 0, bareSeconds = 0, defaultsSeconds = 0, oneDecoderSeconds = 0;
    for (auto _ : state) {
        oursSeconds += secondsOf([&] { return ours(audio); });
        oneDecoderSeconds += secondsOf([&] { return ours(audio, 1); });
        bareSeconds += secondsOf([&] { return bare(audio, recognizer::SphinxRecognizer::decoderArguments(model)); });
        defaultsSeconds += secondsOf([&] { return bare(audio, files); });
        state.SetIterationTime(oursSeconds);
    }
    state.counters["ours_s"] = oursSeconds;
    state.counters["bare_s"] = bareSeconds;
    state.counters["ours_over_bare"] = oursSeconds / bareSeconds;
    state.counters["bare_defaults_s"] = defaultsSeconds;
    state.counters["ours_over_bare_defaults"] = oursSeconds / defaultsSeconds;
    state.counters["ours_one_decoder_s"] = oneDecoderSeconds;
    state.counters["ours_over_ours_one_decoder"] = oursSeconds / oneDecoderSeconds;
    state.counters["cores"] = double(usableCores());
    state.SetLabel(machineLoad());
}

// Gathering the sound for the recognizer as the import does, in blocks of
// 32,768 samples: 40 min against 10 min, which is about 4 when the time is
// linear in the length and 16 when it is quadratic.
void BM_GatherSound(benchmark::State& state)
{
    const std::vector<float> block(32'768, 0.25f);
    const auto gather = [&](double minutes) {
        const auto samples = std::size_t(minutes * 60 * recognizer::recognizerSampleRate);
        std::vector<std::int16_t> audio;
        while (audio.size() < samples) recognizer::appendSamples(audio, std::span(block).first(std::min(block.size(), samples - audio.size())));
        return audio.size();
    };
    double ten = 0, forty = 0;
    for (auto _ : state) {
        ten += secondsOf([&] { return gather(10); });
        const double once = secondsOf([&] { return gather(40); });
        forty += once;
        state.SetIterationTime(once);
    }
    state.counters["ten_min_ms"] = 1000 * ten / double(state.iterations());
    state.counters["forty_min_ms"] = 1000 * forty / double(state.iterations());
    state.counters["forty_over_ten"] = forty / ten;
    state.SetLabel(machineLoad());
}

}  // namespace

BENCHMARK(BM_GatherSound)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_RecognizerOverBare)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ImportTalk60s)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ImportTalkHour)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ImportPhone4K60)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ImportWebcam1080p)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_TrackPhone4K60)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_TrackWebcam1080p)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();
