// Export of a generated 30 s project through the program's export composer
// (its own composition, every frame composed by the frame compositor with
// animated caption lines, the sound mixed) and the exporter, at the settings
// the program picks for the source (1080 x 1920 at 30 fps, H.264 High
// 10 Mb/s, AAC 192 kb/s, for a 1080p30 source), side by side with the ffmpeg
// command re-encoding the same source with the same encoder and settings
// (the floor: no captions, no compositing). Both run libx264 as it comes
// (preset medium, a 40-frame lookahead, 1.5 threads a core), so the
// encoder's own frames, most of either side's memory, weigh the same on both.
//
// The sources, one benchmark each (the name's last part):
//   portrait  1080 x 1920 H.264 at 30 fps, no B-frames, upright
//   phone     a phone's portrait talk: HEVC Main 10 with B-frames, stored
//             1920 x 1080 and turned for display (PhoneSources.h)
//   webcam    a webcam's landscape talk, H.264 1920 x 1080 with B-frames,
//             reframed to portrait with Follow face (the face tracker's track)
//   phone4K60 the phone's talk at 3840 x 2160 and 60 fps, exported at what
//             the program picks for it (4K at 60): mostly for its memory
//
// Some sources ask more of the picture than re-encoding it. One of another
// shape than the output (the webcam's) is cut and enlarged, which also costs
// x264 a fifth more than the source as it stands, for ffmpeg as for the
// program; an HDR one (the phone's) is brought into standard range by a
// tone map, where the plain floor only drops its low bits and leaves it
// HLG. So a second floor does that same work with ffmpeg's filters (a crop
// around the tracked face, scaled; a tone map through linear light), and
// `ratio_to_same_work_floor` and `cpu_ratio_to_same_work_floor` compare
// with that one.
//
// The export line runs the floor and the export in turn, `BENCH_EXPORT_ROUNDS`
// times (3 unless given), the floor first in one round and second in the
// next, so that other work on the machine slows both alike; pin the program
// with `taskset` to compare on given cores. `ratio_to_floor` is the median
// over the rounds of the export's wall time over the floor's in the same
// round (`ratio_min` and `ratio_max` the extremes), `cpu_ratio_to_floor` the
// same for the CPU time both took. `peak_MB` is the most the process's
// resident size rose above where it stood before the first export (the
// floor's is ffmpeg's own peak), `mem_ratio_to_floor` that over the floor's
// median peak, and `left_MB` what stayed resident above that after the last
// export (mostly libraries and fonts loaded once, and what the allocator
// keeps for the next export). Run with --benchmark_filter and a shorter
// `BENCH_EXPORT_SECONDS` to see memory stay flat with the length. The label
// is the machine's load when the line ended.

#include "OffscreenApplication.h"
#include "PhoneSources.h"
#include "export/CompositionExportComposer.h"
#include "export/Exporter.h"
#include "export/FramePipeline.h"
#include "platform/HandedOver.h"
#include "platform/UsableCores.h"
#include "platform/media/MediaWriter.h"
#include "video/CompositionVideo.h"
#include "video/Filmstrip.h"
#include "video/MediaLoading.h"
#include "video/effects/FaceTracker.h"
#include "video/effects/ThumbnailGenerator.h"
#include "BenchCaptions.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"

#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vt;

namespace {

double seconds()
{
    const char* given = std::getenv("BENCH_EXPORT_SECONDS");
    return given ? std::atof(given) : 30.0;
}

int rounds()
{
    const char* given = std::getenv("BENCH_EXPORT_ROUNDS");
    return given ? std::max(std::atoi(given), 1) : 3;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string machineLoad()
{
    std::string out = test::commandOutput("uptime");
    const auto at = out.find("load average");
    out = at == std::string::npos ? out : out.substr(at);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

enum class Kind { portrait, phone, webcam, phone4K60 };

// A source, what the program probes of it, and how it is framed.
struct Source {
    std::filesystem::path file;
    SourceVideoInfo info;
    std::optional<FaceTrack> faces;  // Follow face's track, as the import finds it
};

std::filesystem::path portraitFile()
{
    return test::cachedMedia(
        "vellumtide-bench-export-source-" + std::to_string(int(seconds())) + ".mp4",
        "-f lavfi -i testsrc2=size=1080x1920:rate=30 -f lavfi -i sine=frequency=330:sample_rate=48000 -t " +
            std::to_string(seconds()) + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2");
}

Source made(const std::filesystem::path& file, bool followFace)
{
    Source source{file, MediaLoading::loadSourceVideoInfo(file), std::nullopt};
    if (followFace) source.faces = FaceTracker::analyze(file, source.info.duration, {});
    return source;
}

const Source& source(Kind kind)
{
    static std::map<Kind, Source> made_;
    if (auto found = made_.find(kind); found != made_.end()) return found->second;
    switch (kind) {
    case Kind::portrait: return made_[kind] = made(portraitFile(), false);
    case Kind::phone: return made_[kind] = made(bench::phoneTalk(seconds(), false, 30), true);
    case Kind::webcam: return made_[kind] = made(bench::webcamTalk(seconds()), true);
    case Kind::phone4K60: return made_[kind] = made(bench::phoneTalk(seconds(), true, 60), true);
    }
    throw std::logic_error("no such source");
}

// What the program picks for the source by default.
ExportSettings::Resolved settingsFor(Kind kind)
{
    return ExportSettings{}.resolved(ExportBasis::of(OutputAspect::vertical, source(kind).info));
}

ExportRequest request(Kind kind)
{
    const Source& s = source(kind);
    const ExportSettings::Resolved settings = settingsFor(kind);
    ExportRequest r;
    r.clips = {{Uuid::random(), s.file, 0, seconds(), s.info, std::nullopt, 1}};
    RenderSnapshot& snap = r.snapshot;
    snap.plan = test::keptPlan({{0, seconds()}});
    snap.renderSize = {settings.size.width, settings.size.height};
    snap.reframe = ReframeMode::smart;
    snap.faceTrack = s.faces;
    bench::addCaptions(snap, seconds());
    snap.style.animation = EntranceAnimation::pop;
    r.speechSpans = ExportRequest::speechSpansOf(snap.groups);
    return r;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

// How far the process's resident size rises above where it stood when the
// watch began: the peak is reset to the present size first, so what the
// benchmark set up before does not count.
class PeakRise {
public:
    PeakRise()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusMegabytes("VmRSS");
    }
    // The same, measured from an earlier resident size: what earlier
    // exports kept resident still counts.
    explicit PeakRise(double fromMB) : PeakRise() { start_ = fromMB; }
    double megabytes() const { return statusMegabytes("VmHWM") - start_; }
    // What is still resident above the start.
    double leftMegabytes() const { return statusMegabytes("VmRSS") - start_; }

private:
    double start_ = 0;
};

// User and system seconds.
double cpuSecondsOf(const rusage& usage)
{
    const auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ChildRun {
    int status = -1;
    double seconds = 0;     // wall
    double cpuSeconds = 0;  // user and system
    double peakMB = 0;      // its largest resident size
};

// Runs a shell command as a child of its own, so that its peak memory and
// CPU are its alone (not those of earlier children, as RUSAGE_CHILDREN
// would have them). The kernel reports the larger of the command's peak and
// what the child was forked with (at most this process's resident size), so
// a figure clearly above that size is the command's own; `peakMB` is zero
// otherwise.
ChildRun runChild(const std::string& command)
{
    // Made before the fork: the child of a process with threads may only
    // exec, not allocate.
    const std::string line = "exec " + command + " >/dev/null 2>&1";
    const double forkedWith = statusMegabytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ChildRun run;
    rusage usage{};
    if (pid < 0 || wait4(pid, &run.status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = cpuSecondsOf(usage);
    run.peakMB = usage.ru_maxrss / 1024.0 > 1.1 * forkedWith ? usage.ru_maxrss / 1024.0 : 0;
    return run;
}

// CPU seconds (user and system) spent so far by this process: on a machine
// shared with other work, the CPU an export takes varies much less from run
// to run than its wall time.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSecondsOf(usage);
}

// The floor's median peak, for the lines after the export's.
double floorPeakMB = 0;

// The ffmpeg filter that frames a source as the export does when its shape
// is not the output's: cut to the output's shape around the tracked face
// (where it is most of the time: the crop stands still) and scaled to the
// output size. Empty for a source of the output's shape.
std::string framingFilter(Kind kind)
{
    const Source& s = source(kind);
    const ExportSettings::Resolved settings = settingsFor(kind);
    const QSize upright = CompositionPicture::uprightSize(s.info);
    const double w = settings.size.width, h = settings.size.height;
    if (std::abs(upright.width() * h - upright.height() * w) < 1e-6 * w * h || !s.faces || s.faces->samples.empty()) return {};
    std::vector<double> xs, ys;
    for (const FaceTrack::Sample& sample : s.faces->samples) xs.push_back(sample.x), ys.push_back(sample.y);
    const double k = std::max(w / upright.width(), h / upright.height());
    const int cw = int(std::lround(w / k)) & ~1, ch = int(std::lround(h / k)) & ~1;
    const int x = int(std::clamp(median(xs) * upright.width() - cw / 2.0, 0.0, double(upright.width() - cw)));
    const int y = int(std::clamp((1 - median(ys)) * upright.height() - ch / 2.0, 0.0, double(upright.height() - ch)));
    return "crop=" + std::to_string(cw) + ":" + std::to_string(ch) + ":" + std::to_string(x) + ":" + std::to_string(y) +
           ",scale=" + std::to_string(int(w)) + ":" + std::to_string(int(h)) + ":flags=bilinear";
}

// The ffmpeg filters that do the picture's work beyond re-encoding it, as
// the export does: framing (framingFilter), then, for an HDR source
// exported in standard range, a tone map (Reinhard's, in linear light and
// BT.709 primaries). Empty when the export does neither.
std::string sameWorkFilter(Kind kind)
{
    std::vector<std::string> steps;
    if (std::string framing = framingFilter(kind); !framing.empty()) steps.push_back(std::move(framing));
    if (source(kind).info.isHDR && !settingsFor(kind).hdr)
        steps.push_back("zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=reinhard:desat=0,"
                        "zscale=t=bt709:m=bt709:r=tv,format=yuv420p");
    std::string filter;
    for (const std::string& step : steps) filter += (filter.empty() ? "" : ",") + step;
    return filter;
}

// ffmpeg re-encoding the source with the export's settings, through
// `filter` when one is given.
ChildRun runFloor(Kind kind, const std::string& filter = {})
{
    const ExportSettings::Resolved settings = settingsFor(kind);
    const int fps = int(std::lround(settings.fps));
    char bitrate[32];
    std::snprintf(bitrate, sizeof bitrate, "%.1fM", settings.bitrateMbps);
    const std::string filtered = filter.empty() ? std::string() : " -vf " + test::shellQuote(filter);
    const std::string cmd = "ffmpeg -v error -y -i " + test::shellQuote(source(kind).file.string()) + filtered +
                            " -c:v libx264 -profile:v high -b:v " + bitrate + " -g " + std::to_string(2 * fps) +
                            " -pix_fmt yuv420p -c:a aac -b:a 192k -ar 48000 -ac 2 " +
                            test::shellQuote((std::filesystem::temp_directory_path() / "vellumtide-bench-floor.mp4").string());
    return runChild(cmd);
}

void exportOnce(Kind kind, const ExportRequest& r, const std::filesystem::path& to)
{
    CompositionExportComposer composer;
    auto video = composer.video(r);
    auto audio = composer.audio(r, true);
    Exporter::exportVideo(*video, audio.get(), settingsFor(kind), to, {}, CancelToken());
}

struct ExportRun {
    double seconds = 0;     // wall
    double cpuSeconds = 0;  // user and system
    double peakMB = 0;      // the rise of the resident size above `fromMB`
    double leftMB = 0;      // what stayed resident above `fromMB`
};

ExportRun runExport(Kind kind, const ExportRequest& r, const std::filesystem::path& to, double fromMB)
{
    const PeakRise rise(fromMB);
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    exportOnce(kind, r, to);
    ExportRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = cpuSeconds() - cpuBefore;
    run.peakMB = rise.megabytes();
    run.leftMB = rise.leftMegabytes();
    return run;
}

void BM_Export(benchmark::State& state, Kind kind)
{
    const ExportRequest r = request(kind);
    test::TempDir dir;
    std::vector<double> wallRatios, cpuRatios, floorSeconds, floorCpu, floorPeaks, took, cpu, sameRatios, sameCpuRatios;
    double peak = 0, left = 0;
    // Rises are measured from before the first export: what one export keeps
    // resident is not hidden from the next one's figures.
    const double fromMB = statusMegabytes("VmRSS");
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            ChildRun floor;
            ExportRun ours;
            if (round % 2 == 0) {
                floor = runFloor(kind);
                ours = runExport(kind, r, dir / "export.mp4", fromMB);
            } else {
                ours = runExport(kind, r, dir / "export.mp4", fromMB);
                floor = runFloor(kind);
            }
            const std::string sameWork = sameWorkFilter(kind);
            const ChildRun sameFloor = sameWork.empty() ? floor : runFloor(kind, sameWork);
            if (!WIFEXITED(floor.status) || WEXITSTATUS(floor.status) != 0 || !WIFEXITED(sameFloor.status) ||
                WEXITSTATUS(sameFloor.status) != 0) {
                state.SkipWithError("ffmpeg failed");
                return;
            }
            if (!sameWork.empty()) {
                sameRatios.push_back(ours.seconds / sameFloor.seconds);
                sameCpuRatios.push_back(ours.cpuSeconds / sameFloor.cpuSeconds);
            }
            wallRatios.push_back(ours.seconds / floor.seconds);
            cpuRatios.push_back(ours.cpuSeconds / floor.cpuSeconds);
            floorSeconds.push_back(floor.seconds);
            floorCpu.push_back(floor.cpuSeconds);
            if (floor.peakMB > 0) floorPeaks.push_back(floor.peakMB);
            took.push_back(ours.seconds);
            cpu.push_back(ours.cpuSeconds);
            peak = std::max(peak, ours.peakMB);
            left = ours.leftMB;
        }
    }
    floorPeakMB = median(floorPeaks);
    state.counters["s"] = median(took);
    state.counters["cpu_s"] = median(cpu);
    state.counters["floor_s"] = median(floorSeconds);
    state.counters["floor_cpu_s"] = median(floorCpu);
    state.counters["ratio_to_floor"] = median(wallRatios);
    state.counters["ratio_min"] = *std::min_element(wallRatios.begin(), wallRatios.end());
    state.counters["ratio_max"] = *std::max_element(wallRatios.begin(), wallRatios.end());
    state.counters["cpu_ratio_to_floor"] = median(cpuRatios);
    if (!sameRatios.empty()) {
        state.counters["ratio_to_same_work_floor"] = median(sameRatios);
        state.counters["cpu_ratio_to_same_work_floor"] = median(sameCpuRatios);
    }
    state.counters["peak_MB"] = peak;
    state.counters["left_MB"] = left;
    state.counters["floor_peak_MB"] = floorPeakMB;
    if (floorPeakMB > 0) state.counters["mem_ratio_to_floor"] = peak / floorPeakMB;
    state.counters["cores"] = double(usableCores());
    state.SetLabel(machineLoad());
}

// The editor's thumbnail search (18 frames read at up to 1920 pixels and
// scored on a pool thread, three kept) and then an export, as a user who
// picks a cover first does: `peak_MB` is how far the process rises above
// where it stood before the search, `kept_MB` what the search left resident.
void BM_ExportAfterThumbnails(benchmark::State& state)
{
    const ExportRequest r = request(Kind::portrait);
    VideoClip clip;
    clip.path = portraitFile().string();
    clip.duration = seconds();
    const std::vector<ClipSpan> spans{{clip, 0}};
    test::TempDir dir;
    double peak = 0, kept = 0;
    for (auto _ : state) {
        const PeakRise rise;
        std::vector<ThumbnailCandidate> found;
        startOn(sharedPool(), [&] {
            found = ThumbnailGenerator::candidates(r.snapshot.plan, 3, [&](const std::vector<double>& times) {
                std::vector<std::pair<double, QImage>> read;
                for (auto& frame : Filmstrip::framesAtSource(spans, times, 1920)) read.emplace_back(frame.time, std::move(frame.image));
                return read;
            });
        });
        sharedPool().waitForDone();
        kept = rise.leftMegabytes();
        exportOnce(Kind::portrait, r, dir / "export.mp4");
        peak = rise.megabytes();
        benchmark::DoNotOptimize(found);
    }
    state.counters["peak_MB"] = peak;
    state.counters["kept_MB"] = kept;
    if (floorPeakMB > 0) state.counters["mem_ratio_to_floor"] = peak / floorPeakMB;
}

// Where one frame's time goes, on one thread, stage by stage (milliseconds
// a frame): reading the sources (decoding and converting to RGB), composing
// (framing, captions), converting to the encoder's pixel format. The
// allocator keeps frame-sized blocks as it does in an export.
void BM_ExportStages(benchmark::State& state, Kind kind)
{
    const FramePipeline::FrameSizedBlocksKept frameBlocks;
    const ExportRequest r = request(kind);
    const ExportSettings::Resolved settings = settingsFor(kind);
    const int width = int(settings.size.width), height = int(settings.size.height), fps = int(std::lround(settings.fps));
    const BuildResult built = CompositionBuilder::build(CompositionExportComposer::buildRequest(r, true));
    RenderSnapshot snap = r.snapshot;
    snap.broll = built.broll;
    CompositionVideo video(built.composition, built.clipTracks, std::make_shared<RenderState>(snap));
    test::TempDir dir;
    media::MediaWriter writer(dir / "stages.mp4", media::WriterContainer::mp4,
                              media::VideoEncoding{width, height, fps, std::int64_t(settings.bitrateMbps * 1e6)}, false);
    media::PictureConverter converter = writer.pictureConverter();
    using Clock = std::chrono::steady_clock;
    Clock::duration reading{}, composing{}, converting{};
    int frames = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3 * fps; ++k, ++frames) {
            const auto t0 = Clock::now();
            CompositionVideo::Sources sources = video.read(double(k) / fps);
            const auto t1 = Clock::now();
            const QImage picture = CompositionVideo::compose(std::move(sources), {width, height});
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(converter.convert({picture.constBits(), picture.width(), picture.height(),
                                                        int(picture.bytesPerLine())}));
            reading += t1 - t0;
            composing += t2 - t1;
            converting += Clock::now() - t2;
        }
    }
    const auto perFrame = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / frames; };
    state.counters["read_ms"] = perFrame(reading);
    state.counters["compose_ms"] = perFrame(composing);
    state.counters["convert_ms"] = perFrame(converting);
}

// How fast the export's own frame pipeline (the reader and the composing
// threads, as many as an export runs) gives out frames ready for the
// encoder when nothing encodes them: `fps` over the first `BENCH_EXPORT_SECONDS`.
// A pipeline much faster than the encoder never holds it up; one near its
// pace does, on a machine with cores to spare.
void BM_ExportPipeline(benchmark::State& state, Kind kind)
{
    const FramePipeline::FrameSizedBlocksKept frameBlocks;
    const ExportRequest r = request(kind);
    const ExportSettings::Resolved settings = settingsFor(kind);
    test::TempDir dir;
    const media::MediaWriter writer(dir / "pipeline.mp4", media::WriterContainer::mp4,
                                    media::VideoEncoding{int(settings.size.width), int(settings.size.height),
                                                         int(std::lround(settings.fps)), std::int64_t(settings.bitrateMbps * 1e6)},
                                    false);
    FramePipeline::Plan plan;
    plan.fps = settings.fps;
    plan.frames = std::int64_t(seconds() * settings.fps);
    plan.size = QSize(int(settings.size.width), int(settings.size.height));
    plan.workers = FramePipeline::defaultWorkers();
    plan.depth = FramePipeline::depthFor(plan.workers);
    double took = 0, cpu = 0;
    for (auto _ : state) {
        CompositionExportComposer composer;
        auto video = composer.video(r);
        const auto start = std::chrono::steady_clock::now();
        const double cpuBefore = cpuSeconds();
        FramePipeline frames(*video, plan, writer);
        while (auto frame = frames.next()) benchmark::DoNotOptimize(frame->picture);
        took += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - cpuBefore;
    }
    const double made = double(plan.frames) * double(state.iterations());
    state.counters["fps"] = made / took;
    state.counters["cpu_ms_per_frame"] = 1000 * cpu / made;
    state.counters["workers"] = plan.workers;
    state.SetLabel(machineLoad());
}

BENCHMARK_CAPTURE(BM_Export, portrait, Kind::portrait)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, phone, Kind::phone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, webcam, Kind::webcam)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, phone4K60, Kind::phone4K60)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportAfterThumbnails)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportPipeline, portrait, Kind::portrait)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportPipeline, phone, Kind::phone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportPipeline, webcam, Kind::webcam)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportStages, portrait, Kind::portrait)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportStages, phone, Kind::phone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportStages, webcam, Kind::webcam)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vt::bench::runOffscreen(argc, argv);
}
