/*
 * Runs the file recognizer on audio extracted from a media file and turns its callbacks into timed
 * words. runLegacy checks permission and the recognizer, extracts the audio to a temporary file,
 * starts a recognition task and blocks on a promise. LegacyResultHandler gets each partial or
 * final result, reports progress, and fulfils that promise through resumeOnce with either words or
 * an error. A LegacyTask holder guarded by its mutex lets a cancellation stop the task whether it
 * arrives before or after the task exists.
 */
#include "speech/LegacyPath.h"

#include "platform/TextRules.h"
#include "platform/recognizer/RecognizerError.h"
#include "platform/recognizer/SpeechAuthorization.h"
#include "speech/TemporaryFile.h"

#include <algorithm>
#include <future>
#include <memory>

namespace vt::speech {

LegacyResultHandler::LegacyResultHandler(double duration, ProgressHandler progress, std::function<void(LegacyOutcome)> resume)
    : duration_(duration), progress_(std::move(progress)), resume_(std::move(resume))
{
}

// Partial results only move progress; a final result or an error ends the run, and a call with
// neither does nothing.
void LegacyResultHandler::operator()(const recognizer::RecognitionResult* result, const recognizer::RecognizerError* error)
{
    if (result) {
        const auto& segments = result->segments;
        // Progress takes the later of the decoded share, capped at 1, and the end of the last
        // recognised segment measured against the duration.
        if ((!segments.empty() || result->decoded > 0) && progress_) {
            // Words come in time order, but the pieces of the sound are
            // decoded at once: the share decoded may be further on.
            double fraction = std::min(result->decoded, 1.0);
            if (!segments.empty())
                fraction = std::max(fraction, Transcriber::fraction(segments.back().timestamp + segments.back().duration, duration_));
            progress_(std::string(Transcriber::transcribingStage), fraction);
        }
        if (!result->isFinal) return;
        LegacyOutcome outcome;
        for (const auto& segment : segments) {
            std::string text = text::trimWhitespace(segment.substring);
            // Segments that are only whitespace yield no word.
            if (text.empty()) continue;
            Word word;
            word.id = Uuid::random();
            word.text = std::move(text);
            word.start = segment.timestamp;
            word.end = segment.timestamp + segment.duration;
            outcome.words.push_back(std::move(word));
        }
        resumeOnce(std::move(outcome));
    } else if (error) {
        LegacyOutcome outcome;
        // noSpeech leaves the error empty, so silent audio ends with no words rather than a
        // failure.
        if (error->code == recognizer::RecognizerError::unreadable)
            outcome.error = std::make_exception_ptr(Transcriber::readFailure(error->what()));
        else if (error->code != recognizer::RecognizerError::noSpeech)
            outcome.error = std::make_exception_ptr(*error);
        resumeOnce(std::move(outcome));
    }
}

// Only the first report reaches resume_, because a second set_value on the promise would throw;
// resume_ is called outside the lock.
void LegacyResultHandler::resumeOnce(LegacyOutcome outcome)
{
    {
        std::lock_guard lock(lock_);
        if (done_) return;
        done_ = true;
    }
    resume_(std::move(outcome));
}

namespace {

// Shared by the path, which stores the task once started, and the
// cancellation handler, which cancels it once stored.
struct LegacyTask {
    std::mutex lock;
    recognizer::RecognitionTask* task = nullptr;
    bool cancelRequested = false;
};

}  // namespace

std::vector<Word> runLegacy(const std::filesystem::path& url, const std::string& localeID, double duration,
                            const ProgressHandler& progress, const CancelToken& cancel)
{
    using recognizer::AuthorizationStatus;
    using recognizer::SpeechAuthorization;
    const auto report = [&](std::string_view stage, double fraction) {
        if (progress) progress(std::string(stage), fraction);
    };

    // Permission is asked only while undetermined, and the status is read again so a refusal
    // throws speechUnavailable.
    if (SpeechAuthorization::status() == AuthorizationStatus::notDetermined) SpeechAuthorization::request();
    if (SpeechAuthorization::status() != AuthorizationStatus::authorized) throw CaptionError::speechUnavailable();
    const auto fileRecognizer = recognizer::FileRecognizer::make(localeID);
    if (!fileRecognizer) throw CaptionError::localeUnsupported(localeID);
    if (!fileRecognizer->supportsOnDeviceRecognition()) {
        const std::string& locale = fileRecognizer->locale();
        // The error names the locale by its display name, or by its code when there is none.
        throw CaptionError::onDeviceModelMissing(recognizer::displayName(locale).value_or(locale));
    }
    if (!fileRecognizer->isAvailable()) throw CaptionError::speechUnavailable();

    report(Transcriber::extractingStage, 0);
    const TemporaryFile audio(Transcriber::extractAudio(url, cancel));

    report(Transcriber::transcribingStage, 0);
    std::promise<LegacyOutcome> resumed;
    // The handler writes into a promise on this stack; the wait below keeps it alive until the
    // outcome is set.
    auto handler = std::make_shared<LegacyResultHandler>(duration, progress, [&resumed](LegacyOutcome o) { resumed.set_value(std::move(o)); });
    auto holder = std::make_shared<LegacyTask>();
    std::unique_ptr<recognizer::RecognitionTask> task;
    LegacyOutcome outcome;
    {
        // The callback may fire before the task exists: it then only records the request, and the
        // block after the task is created cancels it once stored.
        const auto registration = cancel.onCancel([holder] {
            std::lock_guard lock(holder->lock);
            holder->cancelRequested = true;
            if (holder->task) holder->task->cancel();
        });
        task = fileRecognizer->recognitionTask(audio.path(), [handler](const auto* result, const auto* error) { (*handler)(result, error); });
        {
            std::lock_guard lock(holder->lock);
            holder->task = task.get();
            if (holder->cancelRequested) task->cancel();
        }
        // Blocks until the handler resolves the promise with a final result or an error.
        outcome = resumed.get_future().get();
        std::lock_guard lock(holder->lock);
        // Cleared under the lock so a late cancellation never calls into a task that is about to
        // be destroyed.
        holder->task = nullptr;
    }
    task.reset();  // waits for the recognizer's thread

    // A recognition stopped by the caller is a cancellation, not a failure.
    if (cancel.isCancelled()) throw CancellationError();
    if (outcome.error) std::rethrow_exception(outcome.error);
    // Equal start times keep the recognizer's order.
    std::stable_sort(outcome.words.begin(), outcome.words.end(), [](const Word& a, const Word& b) { return a.start < b.start; });
    Transcriber::tightenTimings(outcome.words);
    return outcome.words;
}

}  // namespace vt::speech
