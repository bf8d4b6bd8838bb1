/*
 * Records a voiceover take over the playing video and makes it the project's voiceover. A take
 * moves through phases: a countdown, then recording while the preview plays and a meter polls the
 * recorder, then reading the file's length and transcribing it on a single worker thread. After
 * that, keep stores the file, start, length and words. Every step scheduled on the clock or posted
 * back carries the take number, and raising take_ makes pending steps do nothing. Replaced or
 * removed recordings inside the program's voiceovers folder are deleted by sweep, once neither the
 * project nor the undo history refers to them.
 */
#include "editor/VoiceoverWorkflow.h"

#include "editor/ClipMediaService.h"
#include "editor/ClipTranscription.h"
#include "editor/QtEditorClock.h"
#include "model/DataRoot.h"
#include "speech/WhisperTranscriber.h"
#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"

#include <QLocale>
#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <exception>

namespace vt {

namespace {

constexpr std::string_view whisperPrefix = "whisper:";

// Whisper without its model falls back to the built-in recognizer in the
// user's own locale.
std::vector<Word> transcribeTake(const std::filesystem::path& take, const std::string& localeID, double duration,
                                 const std::function<void(double)>& progress, const CancelToken& cancel)
{
    std::string locale = localeID;
    if (locale.starts_with(whisperPrefix) && !WhisperTranscriber::isModelInstalled())
        locale = QLocale::system().name().toStdString();
    // The recognizer also reports a text with its progress; only the fraction is passed on.
    return ClipTranscription::transcribe(take, locale, duration,
                                         [&](const std::string&, double fraction) { progress(fraction); }, cancel);
}

// The file's length in seconds, or none when it cannot be read; finish then falls back to the
// elapsed time the meter last saw.
std::optional<double> takeDuration(const std::filesystem::path& take) { return ClipMediaService().duration(take.string()); }

void removeQuietly(const std::filesystem::path& file)
{
    // Errors, such as the file being gone already, are ignored.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

VoiceoverWorkflow::VoiceoverWorkflow(EditorModel& model, std::shared_ptr<EditorClock> clock,
                                     std::unique_ptr<VoiceRecorder> recorder, Transcribe transcribe, Duration duration,
                                     QObject* parent)
    : QObject(parent), model_(model), clock_(clock ? std::move(clock) : std::make_shared<QtEditorClock>()),
      recorder_(recorder ? std::move(recorder) : std::make_unique<VoiceRecorder>()),
      transcribe_(transcribe ? std::move(transcribe) : Transcribe(transcribeTake)),
      duration_(duration ? std::move(duration) : Duration(takeDuration))
{
    // A single thread runs length reads and transcriptions one after another.
    worker_.setMaxThreadCount(1);
    // Undo and redo change the history before the project: the files are
    // looked at once the command has ended.
    const auto later = [this] {
        // Nothing is queued when no file is released. However many signals one command sends, at
        // most one sweep is queued.
        if (released_.empty() || sweepQueued_) return;
        sweepQueued_ = true;
        postTo(this, [this] {
            sweepQueued_ = false;
            sweep(false);
        });
    };
    connect(&model_, &EditorModel::historyChanged, this, later);
    connect(&model_, &EditorModel::projectChanged, this, later);
    connect(&model_, &EditorModel::closing, this, [this] {
        // The words would arrive after the project is saved and closed: the
        // recording is kept now, without them, and the transcription stops
        // rather than hold up quitting, which waits for this worker.
        closing_.cancel();
        // A take whose words are still coming is stored without them, using the length already
        // read. finishing_ is cleared so that cancelVoiceover below does not delete its file.
        if (phase_.kind == VoicePhase::Kind::transcribing && finishing_ && finishingLength_) {
            keep(*finishing_, *finishingLength_, {});
            finishing_.reset();
        }
        if (!(phase_ == VoicePhase::idle())) cancelVoiceover();
        // While closing, sweep ignores the history, so only the project's current take keeps its
        // file.
        sweep(true);
    });
}

VoiceoverWorkflow::~VoiceoverWorkflow()
{
    // Makes any scheduled step stale and cancels the pending one, then blocks until the worker's
    // task returns.
    ++take_;
    if (timer_) clock_->cancel(*timer_);
    worker_.waitForDone();
}

// ---- observed values ---------------------------------------------------------------

// Stores a value and tells the views, only when it changed.
template <class T>
void VoiceoverWorkflow::assign(T& member, T value, void (VoiceoverWorkflow::*changed)())
{
    if (member == value) return;
    member = std::move(value);
    emit(this->*changed)();
}

void VoiceoverWorkflow::setPhase(VoicePhase phase) { assign(phase_, phase, &VoiceoverWorkflow::voicePhaseChanged); }
void VoiceoverWorkflow::setLevel(double value) { assign(level_, value, &VoiceoverWorkflow::voiceLevelChanged); }
void VoiceoverWorkflow::setElapsed(double value) { assign(elapsed_, value, &VoiceoverWorkflow::voiceElapsedChanged); }
void VoiceoverWorkflow::setError(std::optional<std::string> message)
{
    assign(error_, std::move(message), &VoiceoverWorkflow::voiceErrorChanged);
}
void VoiceoverWorkflow::setVoiceFromPlayhead(bool value) { assign(fromPlayhead_, value, &VoiceoverWorkflow::optionsChanged); }
void VoiceoverWorkflow::setMuteWhileRecording(bool value) { assign(mute_, value, &VoiceoverWorkflow::optionsChanged); }

double VoiceoverWorkflow::levelOf(float dBFS)
{
    // Maps -50 dBFS and below to 0 and 0 dBFS to 1 in a straight line, so -20 dBFS gives 0.6.
    // Anything louder than 0 is held at 1.
    const double level = std::min((static_cast<double>(dBFS) + 50) / 50, 1.0);
    return level >= 0 ? level : 0;  // NaN too
}

// ---- one take ----------------------------------------------------------------------

void VoiceoverWorkflow::after(double seconds, std::function<void()> step)
{
    // The step runs only if no newer take, stop or cancel has raised take_. timer_ holds only the
    // latest timer, for cancelling.
    timer_ = clock_->start(seconds, [this, take = take_, step = std::move(step)] {
        timer_.reset();
        if (take == take_) step();
    });
}

void VoiceoverWorkflow::startVoiceover()
{
    // A take starts only from idle and never while the project loads.
    if (!(phase_ == VoicePhase::idle()) || model_.isLoading()) return;
    setError(std::nullopt);
    stopRequested_ = false;
    // A new take number makes any step left over from before do nothing.
    ++take_;
    // A microphone that is missing or busy is told now, not after the countdown.
    if (!recorder_->canOpenInput()) {
        setError("Couldn't open the microphone.");
        return;
    }
    if (model_.isPlaying()) model_.shuttle(0);
    const double length = model_.plan().outputLength();
    // Starts at the playhead only when asked to and when at least half a second remains. With 30 s
    // of output and the playhead at 29.7 s, recording starts at 0.
    voiceStart_ = fromPlayhead_ && model_.currentTime() < length - 0.5 ? model_.currentTime() : 0;
    model_.seekExactly(voiceStart_);
    countdown(3);
}

void VoiceoverWorkflow::countdown(int n)
{
    if (n == 0) {
        beginRecording();
        return;
    }
    setPhase({VoicePhase::Kind::countdown, n, 0});
    after(countdownStep, [this, n] {
        // A stop asked for while waiting ends the countdown without recording.
        if (stopRequested_) {
            setPhase(VoicePhase::idle());
            return;
        }
        countdown(n - 1);
    });
}

void VoiceoverWorkflow::beginRecording()
{
    // Mutes the player first, if chosen, so the recorder does not start under the preview's sound;
    // the player is unmuted again if the recorder fails.
    model_.setPlayerMuted(mute_);
    if (!recorder_->start(model_.project().id)) {
        model_.setPlayerMuted(false);
        setPhase(VoicePhase::idle());
        setError("Couldn't open the microphone.");
        return;
    }
    // Playback starts with the recording, so the voice follows the picture. The first meter
    // reading waits startWait.
    model_.shuttle(1);
    setPhase({VoicePhase::Kind::recording, 0, 0});
    setElapsed(0);
    after(startWait, [this] { meter(); });
}

void VoiceoverWorkflow::meter()
{
    // Recording ends on a stop request, when playback stopped some other way, or within 0.05 s of
    // the output's end.
    if (stopRequested_ || !model_.isPlaying() || model_.currentTime() >= model_.plan().outputLength() - 0.05) {
        finish();
        return;
    }
    recorder_->updateMeters();
    setLevel(levelOf(recorder_->averagePower()));
    setElapsed(recorder_->currentTime());
    after(meterInterval, [this] { meter(); });
}

void VoiceoverWorkflow::stopVoiceover()
{
    stopRequested_ = true;
    // Outside the countdown only the flag is set, and a recording then ends at its next meter
    // step.
    if (phase_.kind != VoicePhase::Kind::countdown) return;
    ++take_;
    if (timer_) clock_->cancel(*timer_);
    timer_.reset();
    setPhase(VoicePhase::idle());
}

void VoiceoverWorkflow::cancelVoiceover()
{
    ++take_;
    if (timer_) clock_->cancel(*timer_);
    timer_.reset();
    // The recorder drops a take that is still running.
    recorder_->discard();
    // A take already finished by the recorder is thrown away like one still running.
    if (finishing_) removeQuietly(*finishing_);
    finishing_.reset();
    endPlayback();
    setLevel(0);
    setPhase(VoicePhase::idle());
}

void VoiceoverWorkflow::endPlayback()
{
    if (model_.isPlaying()) model_.shuttle(0);
    model_.setPlayerMuted(false);
}

void VoiceoverWorkflow::finish()
{
    endPlayback();
    setLevel(0);
    // stop hands back the recorded file; with none, nothing is kept.
    const auto url = recorder_->stop();
    if (!url) {
        setPhase(VoicePhase::idle());
        return;
    }
    finishing_ = *url;
    // Unknown until the worker reads it; together with finishing_ it lets a closing editor keep
    // the take.
    finishingLength_.reset();
    // The length is read off the main thread; the phase stays "recording"
    // until it is known, so no second take can start meanwhile.
    QPointer self(this);
    const double elapsed = elapsed_;
    startOn(worker_, [self, take = take_, file = *url, read = duration_, elapsed] {
        const std::optional<double> length = read(file);
        postTo(qApp, [self, take, file, length, elapsed] {
            if (!self || take != self->take_) return;
            // Falls back to the metered time when the length is unknown. A NaN length also fails
            // the test below, like any length under shortestTake, and the file is deleted.
            const double d = length.value_or(elapsed);
            if (!(d >= shortestTake)) {
                self->finishing_.reset();
                removeQuietly(file);
                self->setPhase(VoicePhase::idle());
                self->setError("That take was too short. Press record and talk over the video.");
                return;
            }
            self->transcribe(file, d);
        });
    });
}

void VoiceoverWorkflow::transcribe(const std::filesystem::path& take, double duration)
{
    // From here on the length is known to the closing handler.
    finishingLength_ = duration;
    setPhase({VoicePhase::Kind::transcribing, 0, 0});
    QPointer self(this);
    // Progress is dropped once a newer take exists or the phase has moved on.
    auto report = [self, id = take_](double fraction) {
        postTo(qApp, [self, id, fraction] {
            if (!self || id != self->take_ || self->phase_.kind != VoicePhase::Kind::transcribing) return;
            self->setPhase({VoicePhase::Kind::transcribing, 0, fraction});
        });
    };
    // The transcription gets the closing token, so closing the editor cancels it.
    startOn(worker_, [self, id = take_, take, duration, run = transcribe_, locale = model_.project().localeID, report,
                       cancel = closing_] {
        ThreadPriority::lowerTo(ThreadPriority::Rank::background);
        std::vector<Word> words;
        std::optional<std::string> failure;
        try {
            words = run(take, locale, duration, report, cancel);
        } catch (const CancellationError&) {
            return;  // the editor closed and kept the take without its words
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        postTo(qApp, [self, id, take, duration, words = std::move(words), failure]() mutable {
            if (!self || id != self->take_) return;
            self->store(take, duration, std::move(words), failure);
        });
    });
}

void VoiceoverWorkflow::store(const std::filesystem::path& take, double duration, std::vector<Word> words,
                              std::optional<std::string> failure)
{
    // A take whose transcription failed is still kept, without words, and the reason is shown. The
    // no-words message appears only when no other error was set.
    if (failure) setError("Your voice was recorded, but it couldn't be transcribed: " + *failure);
    finishing_.reset();
    const bool noWords = words.empty();
    keep(take, duration, std::move(words));
    // The stored words changed, so the transcript editing state is reset.
    model_.resetTranscriptEditing();
    setPhase(VoicePhase::idle());
    if (noWords && !error_) setError("No words were recognised in that take. The recording is kept; try again closer to the mic.");
    // The take it replaced may now be deletable.
    sweep(false);
    model_.timelineChanged();
}

// Sets the take as the project's voiceover, with the mix of the one it replaces.
void VoiceoverWorkflow::keep(const std::filesystem::path& take, double duration, std::vector<Word> words)
{
    // Word times are placed using voiceStart_, where this recording began in the output.
    words = ClipTranscription::placed(std::move(words), voiceStart_);
    Voiceover v;
    if (const auto& old = model_.project().voiceover) {
        // A replaced take is released unless it is the same file. Volume, original level and the
        // captions choice carry over; with no earlier take, Voiceover's defaults apply.
        if (old->path != take.string()) forget(old->path);
        v.volume = old->volume;
        v.originalLevel = old->originalLevel;
        v.captionsFromVoice = old->captionsFromVoice;
    }
    v.path = take.string();
    v.start = voiceStart_;
    v.duration = duration;
    v.words = std::move(words);
    model_.updateProject([&](Project& p) { p.voiceover = std::move(v); });
}

// ---- removal and the take's values ----------------------------------------------------

void VoiceoverWorkflow::removeVoiceover()
{
    const auto& take = model_.project().voiceover;
    if (!take) return;
    const std::string path = take->path;
    // Undo is pushed before the removal, and the file is only released, so undoing brings back a
    // take whose file still exists.
    model_.pushUndo();
    model_.updateProject([](Project& p) { p.voiceover.reset(); });
    model_.setSelection({});
    model_.setEditingWordID(std::nullopt);
    forget(path);
    model_.timelineChanged();
}

void VoiceoverWorkflow::forget(const std::string& path)
{
    // Only recordings in the program's own folder are ours to delete: a
    // project from elsewhere may name any file as its take.
    if (!DataRoot::holds(DataRoot::voiceoversFolder, path)) return;
    // A released path stays listed until a sweep finds nothing referring to it.
    released_.insert(path);
    sweep(false);
}

// A released file stays while the project or a history step still refers to
// it; when the editor closes, the history goes with it.
void VoiceoverWorkflow::sweep(bool closing)
{
    for (auto it = released_.begin(); it != released_.end();) {
        const std::string& path = *it;
        const auto refers = [&](const std::optional<Voiceover>& v) { return v && v->path == path; };
        // Outside closing, any history step that names the file keeps it, so that undo can bring
        // it back.
        const bool kept = refers(model_.project().voiceover)
                       || (!closing && model_.historyHolds([&](const EditState& s) { return refers(s.voiceover); }));
        if (kept) {
            ++it;
            continue;
        }
        // Deleted files leave the set; kept ones are checked again at the next sweep.
        removeQuietly(path);
        it = released_.erase(it);
    }
}

// Gives default values when the project has no voiceover.
Voiceover VoiceoverWorkflow::voiceover() const { return model_.project().voiceover.value_or(Voiceover{}); }

void VoiceoverWorkflow::setCaptionsFromVoice(bool on)
{
    // Stored only when a voiceover exists; the transcript and visuals are refreshed either way.
    if (model_.project().voiceover) model_.updateProject([on](Project& p) { p.voiceover->captionsFromVoice = on; });
    model_.resetTranscriptEditing();
    model_.visualChanged();
}

void VoiceoverWorkflow::setVolume(double dB)
{
    if (model_.project().voiceover) model_.updateProject([dB](Project& p) { p.voiceover->volume = dB; });
}

void VoiceoverWorkflow::setOriginalLevel(double level)
{
    if (model_.project().voiceover) model_.updateProject([level](Project& p) { p.voiceover->originalLevel = level; });
}

}  // namespace vt
