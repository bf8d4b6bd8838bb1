/*
 * Runs an export from the window. startExport resets the state and pauses playback. awaitCleanup
 * polls the host every 100 ms until no audio cleanup is running. encode then captures the
 * composition on the main thread and encodes it on a worker thread, which posts its progress and
 * its end back. Every step carries the run number, so late reports of a cancelled or superseded
 * run are dropped. finish writes the subtitle and thumbnail side files and remembers the folder;
 * saveText writes subtitles or a transcript on its own, sharing the error slot.
 */
#include "export/ExportAction.h"

#include "export/Exporter.h"
#include "export/SubtitleWriter.h"
#include "model/PanelFolders.h"
#include "platform/WholeFile.h"
#include "speech/CaptionError.h"
#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"

#include <QBuffer>
#include <QByteArray>
#include <QTimer>

#include <string_view>

namespace vt {

namespace {

constexpr int cleanupCheckMs = 100;  // how often a waiting export looks at the cleanup

// The same path with its extension swapped: Talk.mp4 with "srt" gives Talk.srt.
std::filesystem::path besides(const std::filesystem::path& file, const char* extension)
{
    return std::filesystem::path(file).replace_extension(extension);
}

// wholeFile::save, its failure as the window shows it.
std::optional<QString> save(const std::filesystem::path& file, std::string_view bytes, const char* what)
{
    const auto failure = wholeFile::save(file, bytes, what);
    return failure ? std::optional(QString::fromStdString(*failure)) : std::nullopt;
}

}  // namespace

ExportAction::ExportAction(ExportHost& host, QObject* parent)
    : QObject(parent), host_(host), settings_(ExportSettings::load())
{
}

ExportAction::~ExportAction()
{
    // Cancelling first lets a running encode end early, so the join need not wait for the whole
    // export.
    cancel_.cancel();
    if (worker_.joinable()) worker_.join();
}

ExportBasis ExportAction::basis() const { return ExportBasis::of(host_.aspect(), host_.source()); }

void ExportAction::setExportSettings(const ExportSettings& settings)
{
    // The settings are saved even when unchanged; the signal fires only on a real change.
    const bool changed = settings != settings_;
    settings_ = settings;
    settings_.save();
    if (changed) emit settingsChanged();
}

ExportSettings::Resolved ExportAction::resolvedExport() const { return settings_.resolved(basis()); }

double ExportAction::estimatedExportBytes() const
{
    return vt::estimatedExportBytes(host_.outputLength(), settings_, resolvedExport());
}

void ExportAction::setExportMode(ExportSettings::Mode mode)
{
    if (mode == settings_.mode) return;
    setExportSettings(settings_.switchedTo(mode, basis()));
}

void ExportAction::setManualExport(std::optional<int> resolution, std::optional<int> frameRate,
                                   std::optional<VideoCodec> codec)
{
    setExportSettings(settings_.withManual(resolution, frameRate, codec, basis()));
}

void ExportAction::setAlsoSRT(bool on)
{
    if (on == alsoSRT_) return;
    alsoSRT_ = on;
    emit sideFilesChanged();
}

void ExportAction::setAlsoThumbnail(bool on)
{
    if (on == alsoThumbnail_) return;
    alsoThumbnail_ = on;
    emit sideFilesChanged();
}

std::string ExportAction::subtitleText(const std::string& extension) const
{
    return SubtitleWriter::text(extension, host_.timedWords(), host_.transcript(), host_.outputLength());
}

bool ExportAction::saveText(const std::filesystem::path& destination, const std::string& extension)
{
    // Only srt and vtt are named as subtitles in a failure message; any other extension is
    // reported as the transcript.
    const bool subtitles = extension == "srt" || extension == "vtt";
    const auto failure = save(destination, subtitleText(extension), subtitles ? "the subtitles" : "the transcript");
    // A text saved after a failed one clears its message; an export's stays.
    if (!failure && !errorFromText_) return true;
    // A failure replaces any message, and a success that reaches here clears an earlier text
    // failure.
    error_ = failure;
    errorFromText_ = failure.has_value();
    emit stateChanged();
    return !failure;
}

void ExportAction::startExport(const std::filesystem::path& destination)
{
    if (!canStartExport()) return;
    if (worker_.joinable()) worker_.join();  // the previous run has reported its end already
    running_ = true;
    progress_ = 0.0;
    error_.reset();
    errorFromText_ = false;
    lastURL_.reset();
    // The new run number turns away timers and posts of earlier runs; a fresh token, since the
    // previous run's may have fired.
    const std::uint64_t run = ++run_;
    cancel_ = CancelToken();
    host_.pausePlayback();
    emit stateChanged();
    awaitCleanup(run, destination);
}

void ExportAction::awaitCleanup(std::uint64_t run, const std::filesystem::path& destination)
{
    if (run != run_ || !running_) return;  // cancelled while waiting, or another run since
    const std::optional<double> cleanup = host_.runningCleanup();
    // The state signal fires only when the cleanup value changes, not on every poll.
    if (cleanup != cleanupProgress_) {
        cleanupProgress_ = cleanup;
        emit stateChanged();
    }
    if (cleanup) {
        // The timer has this object as its context, so it cannot fire after the action is gone;
        // the run check drops it after a cancel.
        QTimer::singleShot(cleanupCheckMs, this, [this, run, destination] { awaitCleanup(run, destination); });
        return;
    }
    encode(run, destination);
}

void ExportAction::encode(std::uint64_t run, const std::filesystem::path& destination)
{
    // Kept for finish, which picks the remembered file kind by it even if the settings change
    // during the run.
    const bool audioOnly = runAudioOnly_ = settings_.audioOnly;
    ExportCapture capture;
    try {
        capture = host_.capture(audioOnly);
    } catch (const std::exception& e) {
        finish(run, destination, {}, QString::fromUtf8(e.what()), false);
        return;
    }
    const ExportSettings::Resolved resolved = resolvedExport();
    // The subtitles of the words as the export found them, ending with its file.
    const double fileEnd = audioOnly ? capture.audio->duration() : capture.video->duration();
    std::string subtitles = SubtitleWriter::srt(SubtitleWriter::subtitleGroups(capture.timedWords, fileEnd));
    // The capture moves into the thread. The token and subtitles are captured as they are now, so
    // a later run's reset of cancel_ does not reach this thread's copy.
    worker_ = std::thread([this, run, destination, audioOnly, resolved, token = cancel_, subtitles = std::move(subtitles),
                           capture = std::move(capture)]() mutable {
        // The threads the export starts for its pictures and sound inherit this.
        ThreadPriority::lowerTo(ThreadPriority::Rank::background);
        // Progress is posted to the main thread, where reportProgress filters it by run.
        auto progress = [this, run](double fraction) {
            postTo(this, [this, run, fraction] { reportProgress(run, fraction); });
        };
        std::optional<QString> failure;
        bool cancelled = false;
        try {
            if (audioOnly)
                Exporter::exportAudio(*capture.audio, destination, progress, token);
            else
                Exporter::exportVideo(*capture.video, capture.audio.get(), resolved, destination, progress, token);
        } catch (const CancellationError&) {
            // A cancel ends without an error message.
            cancelled = true;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // The end is posted on success, failure or cancel alike, so running_ is cleared on the
        // main thread.
        postTo(
            this,
            [this, run, destination, failure, cancelled, subtitles = std::move(subtitles)] {
                finish(run, destination, subtitles, failure, cancelled);
            });
    });
}

void ExportAction::cancelExport()
{
    if (!running_) return;
    // While encoding, the worker sees the token and posts finish with cancelled set.
    cancel_.cancel();
    // Nothing is written yet while the export waits for the cleanup.
    if (cleanupProgress_) finish(run_, {}, {}, std::nullopt, true);
}

void ExportAction::reportProgress(std::uint64_t run, double fraction)
{
    // A report of an ended or earlier run must not bring its progress back.
    if (run != run_ || !running_ || progress_ == fraction) return;
    progress_ = fraction;
    emit stateChanged();
}

void ExportAction::finish(std::uint64_t run, const std::filesystem::path& destination, const std::string& subtitles,
                          std::optional<QString> failure, bool cancelled)
{
    // A stale run's end is ignored, leaving the current run's state alone.
    if (run != run_) return;
    // Side files are written only after a successful export, and their failure is reported as the
    // export's.
    if (!failure && !cancelled) failure = writeSideFiles(destination, subtitles);
    if (!failure && !cancelled) {
        lastURL_ = destination;
        // Kept here, not by the panel that asked: it may have gone since.
        PanelFolders::rememberSaved(destination, runAudioOnly_ ? "m4a" : "mp4");
    }
    // A cancelled run shows no error.
    error_ = cancelled ? std::nullopt : failure;
    errorFromText_ = false;
    progress_.reset();
    cleanupProgress_.reset();
    running_ = false;
    emit stateChanged();
}

std::optional<QString> ExportAction::writeSideFiles(const std::filesystem::path& destination, const std::string& subtitles)
{
    if (alsoSRT_) {
        auto path = besides(destination, "srt");
        // An export saved as "Talk.srt" (or "Talk.png" below) is never
        // replaced by its own side file: the export is what was asked for.
        auto failure = path != destination ? save(path, subtitles, "the subtitles") : std::nullopt;
        if (failure) return failure;
    }
    if (alsoThumbnail_ && !runAudioOnly_) {
        QImage thumbnail = host_.renderThumbnail();
        // A thumbnail that could not be rendered is skipped without an error.
        if (thumbnail.isNull()) return std::nullopt;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // An encoding failure is reported in CaptionError's export-failure wording.
        if (!thumbnail.save(&buffer, "PNG") || png.isEmpty())
            return QString::fromUtf8(CaptionError::exportFailed("Couldn't encode PNG.").what());
        auto path = besides(destination, "png");
        // A thumbnail whose path equals the export's is skipped; an SRT failure has already
        // returned before this point.
        if (path != destination)
            return save(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), "the thumbnail");
    }
    return std::nullopt;
}

}  // namespace vt
