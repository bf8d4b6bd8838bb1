/*
 * Guesses the spoken language of a media file, or of samples already loaded, with the Whisper
 * model. The file overload extracts the audio, loads it as 16 kHz mono, and runs detection on a
 * thread of its own. Detection skips leading quiet, listens to at most 30 s from the first loud
 * window, and asks whisper.cpp for a probability per language. It returns nothing when the part
 * heard is under 1 s or whisper.cpp gives no usable language, and it checks cancellation between
 * the slow steps.
 */
#include "speech/WhisperTranscriber.h"

#include "speech/TemporaryFile.h"
#include "speech/WhisperRun.h"

#include <cmath>
#include <future>

namespace vt {

namespace {

constexpr std::size_t windowSamples = 8'000;      // 0.5 s
constexpr float speechLevel = 0.02f;               // RMS above this is speech
constexpr std::size_t listeningSamples = 480'000;  // 30 s
constexpr std::size_t shortestSamples = 16'000;    // 1 s
// Languages below this probability are left out of the full list.
constexpr double reportedProbability = 0.01;

}  // namespace

// Returns the start of the first 0.5 s window whose RMS exceeds speechLevel, or 0 when none does;
// a trailing part shorter than a window is never measured, so with 20,000 samples only the windows
// at 0 and 8,000 are tried.
std::size_t WhisperTranscriber::speechStart(std::span<const float> samples)
{
    if (samples.size() <= windowSamples) return 0;
    for (std::size_t start = 0; start + windowSamples < samples.size(); start += windowSamples) {
        float sum = 0;
        for (std::size_t i = start; i < start + windowSamples; ++i) sum += samples[i] * samples[i];
        if (std::sqrt(sum / float(windowSamples)) > speechLevel) return start;
    }
    return 0;
}

std::optional<HeardLanguage> WhisperTranscriber::detectLanguage(const std::filesystem::path& url, const CancelToken& cancel)
{
    // Without an installed model there is nothing to detect with, so the file is not even
    // extracted.
    if (!isModelInstalled()) return std::nullopt;
    return detectLanguageWithModel(modelPath(), url, cancel);
}

std::optional<HeardLanguage> WhisperTranscriber::detectLanguage(std::span<const float> samples)
{
    return detectLanguageWithModel(modelPath(), samples);
}

std::optional<HeardLanguage> WhisperTranscriber::detectLanguageWithModel(const std::filesystem::path& model, const std::filesystem::path& url,
                                                                        const CancelToken& cancel)
{
    const speech::TemporaryFile audio(Transcriber::extractAudio(url, cancel));
    const std::vector<float> samples = loadPCM16kMono(audio.path(), cancel);
    // On a thread of its own; whoever called us waits for it.
    return std::async(std::launch::async, [&] { return detectLanguageWithModel(model, samples, cancel); }).get();
}

std::optional<HeardLanguage> WhisperTranscriber::detectLanguageWithModel(const std::filesystem::path& model, std::span<const float> samples,
                                                                        const CancelToken& cancel)
{
    const std::size_t start = speechStart(samples);
    // With 600,000 samples and speech at 8,000, 480,000 are heard; with 20,000 samples and speech
    // at 8,000, only 12,000 remain, under shortestSamples, so the result is nothing.
    const std::span<const float> span = samples.subspan(start, std::min(listeningSamples, samples.size() - start));
    if (span.size() < shortestSamples) return std::nullopt;

    // Each step below takes a while and none can be stopped inside: the
    // token is looked at between them.
    cancel.throwIfCancelled();
    speech::silenceWhisperLog();
    const auto context = speech::loadWhisperModel(model);
    if (!context) throw CaptionError::transcriptionFailed("couldn't load the Whisper model");
    cancel.throwIfCancelled();
    const int threads = speech::whisperThreads();
    if (whisper_pcm_to_mel(context.get(), span.data(), int(span.size()), threads) != 0) return std::nullopt;
    cancel.throwIfCancelled();
    // One slot for each language id from 0 to the highest.
    std::vector<float> probabilities(std::size_t(whisper_lang_max_id()) + 1, 0.0f);
    const int id = whisper_lang_auto_detect(context.get(), 0, threads, probabilities.data());
    // An id outside the table, or one without a code, gives no answer.
    if (id < 0 || std::size_t(id) >= probabilities.size() || !whisper_lang_str(id)) return std::nullopt;

    HeardLanguage heard;
    heard.code = whisper_lang_str(id);
    heard.probability = probabilities[std::size_t(id)];
    // The map holds every language at 1% or more; the detected one appears in it only if it
    // reaches that bar.
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        const char* code = whisper_lang_str(int(i));
        if (code && double(probabilities[i]) >= reportedProbability) heard.all[code] = probabilities[i];
    }
    return heard;
}

}  // namespace vt
