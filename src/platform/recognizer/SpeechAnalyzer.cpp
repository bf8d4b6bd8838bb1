/*
 * Links three threads: a blocking input stream of audio buffers, a blocking queue of results, and
 * an analyzer between them. The analyzer drains the whole stream into 16-bit samples, passes them
 * to the PieceRecognizer and turns each utterance it reports into a result. The result sequence
 * ends only once, and pushes after that are dropped, so the destructor, a failure,
 * finalizeAndFinish and cancelAndFinishNow can each end it in any order.
 */
#include "platform/recognizer/SpeechAnalyzer.h"

#include "platform/recognizer/RecognizerError.h"
#include "platform/recognizer/SpeechModels.h"
#include "platform/recognizer/PieceRecognizer.h"

namespace vt::recognizer {

void AnalyzerInputStream::yield(media::AudioBuffer buffer)
{
    {
        std::lock_guard lock(mutex_);
        // A buffer yielded after finish is dropped, so a reader that has seen the end never sees
        // more audio.
        if (finished_) return;
        buffers_.push_back(std::move(buffer));
    }
    // Notifying after the lock is released lets the woken reader take the mutex at once.
    ready_.notify_one();
}

void AnalyzerInputStream::finish()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    ready_.notify_all();
}

std::optional<media::AudioBuffer> AnalyzerInputStream::next()
{
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !buffers_.empty() || finished_; });
    // Waking with an empty queue can only mean the stream is finished, so none is returned.
    if (buffers_.empty()) return std::nullopt;
    media::AudioBuffer buffer = std::move(buffers_.front());
    buffers_.pop_front();
    return buffer;
}

std::optional<TranscriptionResult> ResultSequence::next()
{
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !results_.empty() || ended_; });
    // Queued results go out before any failure is rethrown, so the reader gets every result
    // delivered before the error.
    if (!results_.empty()) {
        TranscriptionResult result = std::move(results_.front());
        results_.pop_front();
        return result;
    }
    if (failure_) std::rethrow_exception(failure_);
    return std::nullopt;
}

void ResultSequence::push(TranscriptionResult result)
{
    {
        std::lock_guard lock(mutex_);
        // Once the sequence has ended, later results are dropped, so a reader that has seen the
        // end never sees more.
        if (ended_) return;
        results_.push_back(std::move(result));
    }
    ready_.notify_one();
}

void ResultSequence::end(std::exception_ptr failure)
{
    {
        std::lock_guard lock(mutex_);
        // The first end wins: a later end, with or without a failure, neither replaces the stored
        // failure nor wakes readers again.
        if (ended_) return;
        ended_ = true;
        failure_ = std::move(failure);
    }
    ready_.notify_all();
}

bool SpeechTranscriber::isAvailable() { return !supportedLocales().empty(); }

std::vector<std::string> SpeechTranscriber::supportedLocales()
{
    std::vector<std::string> locales;
    // Only complete models count, so a locale with a partly installed model is neither listed nor
    // makes isAvailable true.
    for (const auto& model : installedModels())
        if (model.isComplete()) locales.push_back(model.localeID);
    return locales;
}

std::optional<std::string> SpeechTranscriber::supportedLocale(std::string_view equivalentTo)
{
    auto model = findModel(equivalentTo);
    if (!model || !model->isComplete()) return std::nullopt;
    return model->localeID;
}

SpeechAnalyzer::SpeechAnalyzer(SpeechTranscriber& transcriber) : transcriber_(transcriber)
{
    auto model = findModel(transcriber.locale());
    if (!model) throw RecognizerError(RecognizerError::unavailable, "No speech model for " + transcriber.locale() + ".");
    engine_ = std::make_unique<PieceRecognizer>(*model);
}

// If the sequence has already ended, this end does nothing, so an earlier failure stays the one
// the reader sees.
SpeechAnalyzer::~SpeechAnalyzer()
{
    // Whoever still waits for results must not wait forever.
    transcriber_.results().end();
}

// The source format is ignored: the answer is always recognizerSampleRate with one channel.
media::AudioFormat SpeechAnalyzer::bestAvailableAudioFormat(const media::AudioFormat&) { return {recognizerSampleRate, 1}; }

std::optional<double> SpeechAnalyzer::analyzeSequence(AnalyzerInputStream& input, const CancelToken& cancel,
                                                      const std::function<void(double)>& decoded)
{
    try {
        std::vector<std::int16_t> audio;
        // The loop ends only when the stream is finished and drained, so decoding starts after all
        // of the audio has arrived.
        while (auto buffer = input.next()) {
            cancel.throwIfCancelled();
            if (buffer->format != bestAvailableAudioFormat(buffer->format))
                throw RecognizerError(RecognizerError::unreadable, "The analyzer was given audio in a format it does not take.");
            if (buffer->frameLength() > 0) appendSamples(audio, buffer->planes[0]);
        }
        cancel.throwIfCancelled();
        // A stream of only empty buffers also gives none here.
        if (audio.empty()) return std::nullopt;
        std::atomic<bool> stop{false};
        // The engine polls `stop` rather than the token, so the registration sets it; it stays
        // registered until this scope ends.
        const auto registration = cancel.onCancel([&stop] { stop = true; });
        try {
            engine_->recognize(audio, [this](std::vector<Utterance> utterances) { deliver(utterances); }, stop, decoded);
        } catch (const RecognizerError& error) {
            // The engine's own cancelled error becomes the CancellationError callers expect from a
            // cancelled token.
            if (error.code == RecognizerError::cancelled) throw CancellationError();
            throw;
        }
        cancel.throwIfCancelled();
        // For example, 48,000 gathered samples give 48,000 / 16,000 = 3.0 seconds.
        return double(audio.size()) / recognizerSampleRate;
    } catch (...) {
        // Every failure, cancellation included, ends the results with that exception, so the
        // reader's next() rethrows it.
        transcriber_.results().end(std::current_exception());
        throw;
    }
}

void SpeechAnalyzer::finalizeAndFinish(double)
{
    // Everything fed has been decoded and delivered by analyzeSequence.
    transcriber_.results().end();
}

void SpeechAnalyzer::cancelAndFinishNow()
{
    transcriber_.results().end();
}

void SpeechAnalyzer::deliver(const std::vector<Utterance>& utterances)
{
    for (const auto& utterance : utterances) {
        // Utterances of only silence or noise yield no result.
        if (utterance.words.empty()) continue;
        TranscriptionResult result;
        result.range = {utterance.start, utterance.end - utterance.start};
        for (const auto& word : utterance.words) {
            // Words "hello" and "world" become runs "hello" and " world", each timed from its own
            // start and end.
            const std::string text = result.text.empty() ? word.text : " " + word.text;
            result.text.push_back({text, AudioTimeRange{word.start, word.end - word.start}});
        }
        transcriber_.results().push(std::move(result));
    }
}

}  // namespace vt::recognizer
