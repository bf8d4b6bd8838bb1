/*
 * Transcribes a media file with the built-in recognizer. Its audio is extracted to a temporary
 * file, and a feeder thread reads and converts that file into the analyzer's input stream. The
 * calling thread runs the analysis, and a collector thread turns each result into words through
 * appendResult, which splits timed text runs into words and shares out their times. Progress comes
 * from both the collector and the analyzer through Furthest. Declaration order decides teardown:
 * the feeder is destroyed first, then the analyzer, whose end releases the collector.
 */
#include "speech/AnalyzerPath.h"

#include "platform/TextRules.h"
#include "platform/media/AudioConverter.h"
#include "platform/media/AudioFileReader.h"
#include "platform/media/MediaError.h"
#include "speech/SpeechText.h"
#include "speech/TemporaryFile.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>
#include <thread>

namespace vt::speech {

namespace {

// Frames read from the file on each pass of the feeder.
constexpr std::int64_t feedFrames = 32'768;
// Extra output frames beyond the rate-scaled read size, so the converter has room for frames it
// held back from an earlier pass.
constexpr std::int64_t outputSlackFrames = 4'096;
// Length given to a word whose run carries no usable time.
constexpr double untimedWordSeconds = 0.2;

Word newWord(std::string text, double start, double end)
{
    Word word;
    word.id = Uuid::random();
    word.text = std::move(text);
    word.start = start;
    word.end = end;
    return word;
}

// Recognised text breaks into tokens at every kind of white space, line
// breaks included (unlike trimming, which takes only spaces and tabs).
bool isWhiteSpace(char32_t c) { return u_isUWhiteSpace(UChar32(c)); }

// For example, "a\nb  c" gives "a", "b" and "c"; runs of white space yield no empty tokens.
std::vector<std::string> tokens(const std::u32string& text)
{
    std::vector<std::string> out;
    std::u32string current;
    for (char32_t c : text) {
        if (isWhiteSpace(c)) {
            if (!current.empty()) out.push_back(text::toUtf8(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(text::toUtf8(current));
    return out;
}

// A missing range, or a start or duration that is NaN or infinite, makes the run untimed.
bool usable(const std::optional<recognizer::AudioTimeRange>& range)
{
    return range && std::isfinite(range->start) && std::isfinite(range->duration);
}

}  // namespace

// Turns each run into words. A token with no letter or number adds its first character to the
// previous word, unless that word already ends in punctuation. A token that continues the previous
// run's word with no space between them extends that word. The first token of an untimed run is
// appended, after a space, to the previous word. Any other token becomes a new word, timed from
// its share of the run or placed right after the previous word.
void appendResult(const recognizer::TranscriptionResult& result, std::vector<Word>& words)
{
    bool firstRun = true;
    bool previousEndedWithSpace = true;
    for (const auto& run : result.text) {
        const std::u32string chars = text::toUtf32(run.text);
        const auto pieces = tokens(chars);
        if (pieces.empty()) {
            // A run of only white space still decides whether the next run starts a new word.
            if (!chars.empty()) previousEndedWithSpace = isWhiteSpace(chars.back());
            firstRun = false;
            continue;
        }
        const bool startsWithSpace = isWhiteSpace(chars.front());
        const bool boundary = firstRun || previousEndedWithSpace;
        const bool timed = usable(run.audioTimeRange);

        // Token spans: the run's time split in proportion to character counts.
        std::vector<std::pair<double, double>> spans;
        // For example, "hello world" over 1.1 s from 2.0 s weighs 5 and 5 characters, giving
        // 2.0–2.55 and 2.55–3.1.
        if (timed) {
            double total = 0;
            std::vector<double> weights;
            for (const auto& token : pieces) {
                weights.push_back(double(std::max<std::size_t>(text::characterCount(token), 1)));
                total += weights.back();
            }
            double start = run.audioTimeRange->start;
            for (double weight : weights) {
                const double end = start + run.audioTimeRange->duration * weight / total;
                spans.emplace_back(start, end);
                start = end;
            }
        }

        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string& token = pieces[i];
            // For example, a "," token becomes part of the word before it; with no word yet, it is
            // dropped.
            if (!hasLetterOrNumber(token)) {
                if (!words.empty() && !endsWithPunctuation(words.back().text)) words.back().text += firstCharacter(token);
            } else if (words.empty()) {
                words.push_back(timed ? newWord(token, spans[i].first, spans[i].second) : newWord(token, 0, untimedWordSeconds));
            } else if (i == 0 && !startsWithSpace && !boundary) {
                Word& last = words.back();
                last.text += token;
                if (timed) last.end = std::max(last.end, spans[i].second);
            } else if (i == 0 && !timed) {
                words.back().text += " " + token;
            } else if (timed) {
                words.push_back(newWord(token, spans[i].first, spans[i].second));
            } else {
                const double start = words.back().end;
                words.push_back(newWord(token, start, start + untimedWordSeconds));
            }
        }
        // `chars` is non-empty here because it gave at least one token.
        previousEndedWithSpace = isWhiteSpace(chars.back());
        firstRun = false;
    }
}

// ---- feeder ---------------------------------------------------------------

struct AudioFeeder::State {
    media::AudioFileReader& reader;
    media::AudioConverter converter;
    recognizer::AnalyzerInputStream& stream;
    std::atomic<bool> stop{false};
    std::exception_ptr failure;  // written by the thread, read after join
    std::thread thread;

    // The converter is built here and can throw MediaError; the AudioFeeder constructor turns that
    // into a caption error.
    State(media::AudioFileReader& r, const media::AudioFormat& target, recognizer::AnalyzerInputStream& s)
        : reader(r), converter(r.processingFormat(), target), stream(s)
    {
    }

    void run()
    {
        try {
            // For example, 48 kHz into 16 kHz gives a ratio of 1/3 and a capacity of 10,922 +
            // 4,096 = 15,018 frames.
            const double ratio = double(converter.outputFormat().sampleRate) / converter.inputFormat().sampleRate;
            const auto capacity = static_cast<std::int64_t>(ratio * feedFrames) + outputSlackFrames;
            // `stop` is set only by the destructor, so a finish() that returns normally means the
            // whole file was fed.
            while (!stop) {
                media::AudioBuffer pending;
                // At the end of the file, `pending` stays empty and control falls through to the
                // flush.
                if (!reader.atEnd()) pending = reader.read(feedFrames);
                if (pending.frameLength() > 0) {
                    send(converter.convert(pending, capacity));
                    continue;
                }
                // The input is exhausted: whatever the converter holds is the end.
                for (auto rest = converter.flush(capacity); rest.frameLength() > 0; rest = converter.flush(capacity)) send(std::move(rest));
                break;
            }
        } catch (const media::MediaError& error) {
            // A read or conversion error is kept as the transcriber's read failure; finish()
            // rethrows it on the calling thread.
            failure = std::make_exception_ptr(Transcriber::readFailure(error.what()));
        } catch (...) {
            failure = std::current_exception();
        }
        // The stream is finished on every exit, so the analyzer's loop always ends, even after a
        // failure or a stop.
        stream.finish();
    }

    void send(media::AudioBuffer buffer)
    {
        // Empty buffers are never yielded.
        if (buffer.frameLength() > 0) stream.yield(std::move(buffer));
    }
};

AudioFeeder::AudioFeeder(media::AudioFileReader& reader, const media::AudioFormat& target, recognizer::AnalyzerInputStream& stream)
{
    try {
        state_ = std::make_unique<State>(reader, target, stream);
    } catch (const media::MediaError&) {
        throw CaptionError::transcriptionFailed("can't convert audio from " + media::describe(reader.processingFormat()) + " to " +
                                                media::describe(target));
    }
    // The thread gets the raw State pointer; state_ outlives it because both the destructor and
    // finish() join it.
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

AudioFeeder::~AudioFeeder()
{
    // Setting stop before joining stops the feeder after its current buffer instead of after the
    // whole file.
    state_->stop = true;
    if (state_->thread.joinable()) state_->thread.join();
}

void AudioFeeder::finish()
{
    if (state_->thread.joinable()) state_->thread.join();
    // The failure is read only after the join, which orders it after the thread's write.
    if (state_->failure) std::rethrow_exception(state_->failure);
}

// ---- the path ---------------------------------------------------------------

namespace {

// How far the transcription is, told by two threads: the results, by where
// each ends, and the analyzer, by the share of the sound it has decoded. The
// sound is decoded in pieces at once, so a result can end short of a share
// already told; only a fraction further on is reported.
class Furthest {
public:
    explicit Furthest(const ProgressHandler& progress) : progress_(progress) {}
    void operator()(double fraction)
    {
        std::lock_guard guard(lock_);
        // Only growth is reported, so the two threads' interleaved reports never move progress
        // backwards.
        if (fraction <= told_) return;
        told_ = fraction;
        // The handler is called under the lock, so reports reach it one at a time and in
        // increasing order.
        if (progress_) progress_(std::string(Transcriber::transcribingStage), fraction);
    }

private:
    // A reference: the handler must outlive this object.
    const ProgressHandler& progress_;
    std::mutex lock_;
    double told_ = 0;
};

// Collects the transcriber's results on a thread of its own.
class Collector {
public:
    Collector(recognizer::ResultSequence& results, double duration, Furthest& progress)
    {
        thread_ = std::thread([this, &results, duration, &progress] {
            std::vector<Word> words;
            try {
                // The loop ends when the sequence ends; an end with a failure throws from next()
                // and goes into the promise.
                while (auto result = results.next()) {
                    appendResult(*result, words);
                    // Progress is where the result's audio ends, as a share of the whole duration.
                    progress(Transcriber::fraction(result->range.start + result->range.duration, duration));
                }
                outcome_.set_value(std::move(words));
            } catch (...) {
                outcome_.set_exception(std::current_exception());
            }
        });
    }
    ~Collector()
    {
        // The join returns only once the results have ended, which the analyzer's end or
        // destructor ensures.
        if (thread_.joinable()) thread_.join();
    }
    std::vector<Word> words()
    {
        thread_.join();
        // The join comes first, so the outcome has been set before it is read; a stored exception
        // is rethrown here.
        return outcome_.get_future().get();
    }

private:
    std::promise<std::vector<Word>> outcome_;
    std::thread thread_;
};

}  // namespace

std::vector<Word> runAnalyzer(const std::filesystem::path& url, const std::string& localeID, double duration,
                              const ProgressHandler& progress, const CancelToken& cancel)
{
    const auto report = [&](std::string_view stage, double fraction) {
        if (progress) progress(std::string(stage), fraction);
    };
    if (!recognizer::SpeechTranscriber::isAvailable()) throw CaptionError::speechUnavailable();
    const auto locale = recognizer::SpeechTranscriber::supportedLocale(localeID);
    if (!locale) throw CaptionError::localeUnsupported(localeID);

    report(Transcriber::extractingStage, 0);
    const TemporaryFile audio(Transcriber::extractAudio(url, cancel));
    // The model is installed with the recognizer's package, so there is
    // never a model to download here.
    recognizer::SpeechTranscriber transcriber(*locale);

    report(Transcriber::transcribingStage, 0);
    media::AudioFileReader reader(audio.path());
    // The collector is declared before the analyzer so that, on every exit,
    // the analyzer goes first: its end ends the results the collector awaits.
    Furthest furthest(progress);
    // Optional so that the collector's thread starts only after the analyzer is built; if the
    // analyzer throws, no thread waits on results that never end.
    std::optional<Collector> collector;
    recognizer::SpeechAnalyzer analyzer(transcriber);
    collector.emplace(transcriber.results(), duration, furthest);
    const auto format = recognizer::SpeechAnalyzer::bestAvailableAudioFormat(reader.processingFormat());
    recognizer::AnalyzerInputStream stream;
    // Declared last, so it is destroyed first: the feeder thread is stopped and joined before the
    // stream it writes to goes away.
    AudioFeeder feeder(reader, format, stream);

    // Blocks until the feeder finishes the stream; shares of decoded sound are capped at 1. If it
    // throws, the results have already ended with that error.
    const auto last = analyzer.analyzeSequence(stream, cancel, [&furthest](double decoded) { furthest(std::min(decoded, 1.0)); });
    try {
        // A read failure is rethrown here; the results are ended at once so the collector's thread
        // can finish before unwinding.
        feeder.finish();
    } catch (...) {
        analyzer.cancelAndFinishNow();
        throw;
    }
    // With no audio there is nothing to finalise, so the results are simply ended.
    if (last)
        analyzer.finalizeAndFinish(*last);
    else
        analyzer.cancelAndFinishNow();

    std::vector<Word> words = collector->words();
    cancel.throwIfCancelled();  // stopped while the last phrase was decoded
    // Stable, so words with equal starts keep the order the results gave them.
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.start < b.start; });
    Transcriber::tightenTimings(words);
    return words;
}

}  // namespace vt::speech
