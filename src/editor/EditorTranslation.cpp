// The caption language and the translation to English: the checks, the
// preparation of a job for the TranslationRunner and its two endings.
#include "editor/EditorModel.h"

#include "platform/HandedOver.h"
#include "speech/WhisperLanguage.h"
#include "speech/WhisperTranscriber.h"
#include "text/TranslationSupport.h"

#include <QTimer>

#include <chrono>

namespace vt {
namespace {

// Status text shown while the chunks are translated, and again after the Hindi reading ends.
constexpr const char* kTranslating = "Translating to English\u2026";
constexpr const char* kReadingHindi = "Reading the Hindi\u2026";

// Newly heard words that fall inside a cut word stay cut: they are left out.
std::vector<Word> withoutCutTimes(std::vector<Word> heard, const std::vector<Word>& before)
{
    // A heard word goes when its middle lies in [start, end) of a deleted old word. A heard word
    // at 2.0–2.4 has its middle at 2.2; against a deleted word at 2.1–2.5 it is dropped.
    std::erase_if(heard, [&](const Word& w) {
        const double mid = (w.start + w.end) * 0.5;
        return std::any_of(before.begin(), before.end(), [&](const Word& cut) { return cut.deleted && mid >= cut.start && mid < cut.end; });
    });
    // Survivors come from new speech, so none carries a cut mark.
    for (Word& w : heard) w.deleted = false;
    return heard;
}

}  // namespace

void EditorModel::setTranslationError(std::optional<std::string> message)
{
    set(translationError_, std::move(message), &EditorModel::translationErrorChanged);
}

void EditorModel::setCaptionLanguage(const std::string& id)
{
    // Asking for English with no translation yet starts one instead. The language switches only in
    // finishTranslation.
    if (id == "english" && !project_.translation) {
        translateToEnglish();
        return;
    }
    const bool before = usesTranslation();
    // "latin" is stored as no caption language.
    updateProject([&](Project& p) { p.captionLanguageID = id == "latin" ? std::nullopt : std::optional(id); });
    // Editing state is reset only when switching between translated and original words.
    if (usesTranslation() != before) resetTranscriptEditing();
    emit stylePreviewsOutdated();
    visualChanged();
}

std::optional<std::string> EditorModel::translationUnavailableReason() const
{
    // The checks run in order, and the first reason found is the one shown.
    if (project_.voiceover && project_.voiceover->captionsFromVoice && !project_.voiceover->words.empty())
        return "Captions come from your voiceover.";
    if (CaptionTranslator::sourceLanguage(project_.localeID) == "en") return "This video is already in English.";
    if (!Translator::backend()->installed()) return std::string(Translator::notInstalled);
    if (CaptionTranslator::needsOriginalScript(project_.words, project_.localeID) && !WhisperTranscriber::isModelInstalled())
        return "Translating this video needs the Whisper model (to read the Hindi again).";
    return std::nullopt;
}

std::string EditorModel::currentTranslationBasis() const
{
    // A fingerprint of the words and pause settings, used to tell whether a translation matches
    // the current transcript.
    return CaptionTranslator::basis(project_.words, project_.trimPauses, project_.maxPause);
}

void EditorModel::translateToEnglish()
{
    // A second request while one runs is ignored.
    if (translating_) return;
    // A previous error is cleared before the checks, so a passing check leaves no stale message.
    setTranslationError(std::nullopt);
    if (auto reason = translationUnavailableReason()) {
        setTranslationError(std::move(reason));
        return;
    }
    set(translating_, true, &EditorModel::translatingChanged);
    set(translationStatus_, std::string(kTranslating), &EditorModel::translationStatusChanged);
    // What the job is made from is taken now, with the fingerprint of it, so
    // edits made while it runs show the result as out of date.
    QTimer::singleShot(0, this, [this, source = CaptionTranslator::sourceLanguage(project_.localeID), words = project_.words,
                                 locale = project_.localeID, spans = project_.spans(), basis = currentTranslationBasis()] {
        // This runs on a later turn of the event loop, after the status signals above were
        // emitted.
        prepareTranslation(source, words, locale, spans, basis);
    });
}

void EditorModel::endTranslation(const std::string& error)
{
    set(translating_, false, &EditorModel::translatingChanged);
    setTranslationError(error);
}

void EditorModel::prepareTranslation(std::optional<std::string> source, std::vector<Word> words, std::string localeID,
                                     std::vector<ClipSpan> spans, std::string basis)
{
    // Once the model is torn down, the queued job does nothing.
    if (tornDown_) return;
    // An unknown source language passes this check.
    if (source && !TranslationSupport::canTranslate(*source)) {
        endTranslation("The on-device translator can't translate " + TranslationSupport::displayName(*source) + " to English yet.");
        return;
    }
    const auto& table = WhisperLanguage::all();
    const auto hindi = std::find_if(table.begin(), table.end(), [](const WhisperLanguage& l) { return l.id == "hindi"; });
    // When the original script is not needed, or the language table has no Hindi entry, the
    // transcript's words go straight to the job.
    if (!CaptionTranslator::needsOriginalScript(words, localeID) || hindi == table.end()) {
        publishTranslationJob(source, words, basis);
        return;
    }
    set(translationStatus_, std::string(kReadingHindi), &EditorModel::translationStatusChanged);
    // A whole transcription of every clip: a job of minutes. A closing editor
    // stops it where it is; what it read by then is of no use to anyone.
    inBackground(longJobPool(), [localeID = "whisper:" + hindi->id, speech = speechEngine(), cancel = closing_, spans,
                                  words, source, basis]() -> std::function<void(EditorModel&)> {
        // Each clip's words are shifted by its span start onto the joined source timeline.
        // Progress reports are discarded.
        std::vector<Word> heard;
        try {
            for (const ClipSpan& span : spans) {
                for (Word w : speech(span.clip.path, localeID, span.clip.duration, [](const std::string&, double) {}, cancel)) {
                    w.start += span.start;
                    w.end += span.start;
                    heard.push_back(std::move(w));
                }
            }
        } catch (const CancellationError&) {
            // A cancelled run returns a continuation that changes nothing.
            return [](EditorModel&) {};
        } catch (const std::exception& e) {
            // Any other engine error ends the translation with the engine's message.
            return [message = std::string(e.what())](EditorModel& m) { m.endTranslation(message); };
        }
        // Heard words are filtered against the words captured when the translation was requested,
        // not the current ones.
        return [kept = withoutCutTimes(std::move(heard), words), source, basis](EditorModel& m) {
            // The status goes back from the Hindi reading to translating.
            m.set(m.translationStatus_, std::string(kTranslating), &EditorModel::translationStatusChanged);
            m.publishTranslationJob(source, kept, basis);
        };
    });
}

void EditorModel::publishTranslationJob(const std::optional<std::string>& source, const std::vector<Word>& words,
                                        const std::string& basis)
{
    // Chunks draw only on words whose time lies in a kept segment [sourceStart, sourceEnd) of the
    // plan as it is now, not when the request was made.
    auto chunks = CaptionTranslator::chunks(
        words,
        [this](double t) {
            return std::any_of(plan_.segments.begin(), plan_.segments.end(),
                               [&](const EditPlan::Segment& s) { return s.sourceStart <= t && t < s.sourceEnd; });
        },
        CaptionTranslator::maxWords, CaptionTranslator::maxDuration);
    // If every word was cut, no job is published and the run ends with an error.
    if (chunks.empty()) {
        endTranslation("There's no speech left to translate.");
        return;
    }
    set(translationJob_, std::optional(TranslationJob{Uuid::random(), source, std::move(chunks), basis}),
        &EditorModel::translationJobChanged);
}

void EditorModel::finishTranslation(TranslationJob job, const std::vector<std::string>& english)
{
    // Results for a job that is no longer current are ignored. Each published job gets a fresh
    // random id.
    if (!translationJob_ || translationJob_->id != job.id) return;
    set(translationJob_, std::optional<TranslationJob>(), &EditorModel::translationJobChanged);
    set(translating_, false, &EditorModel::translatingChanged);
    std::vector<Word> words = CaptionTranslator::words(job.chunks, english);
    // The translating flag is already cleared, so an empty result ends the run with only an error.
    if (words.empty()) {
        setTranslationError(std::string("The translation came back empty."));
        return;
    }
    updateProject([&](Project& p) {
        // The basis is kept with the words so later transcript edits can show the translation as
        // out of date.
        p.translation = CaptionTranslation{std::move(words), job.source, job.basis, std::chrono::system_clock::now()};
        // A successful translation also switches captions to English.
        p.captionLanguageID = "english";
    });
    resetTranscriptEditing();
    emit stylePreviewsOutdated();
    visualChanged();
}

void EditorModel::failTranslation(const TranslationJob& job, const std::string& message)
{
    // The same guard as in finishTranslation: a stale job's failure is dropped.
    if (!translationJob_ || translationJob_->id != job.id) return;
    set(translationJob_, std::optional<TranslationJob>(), &EditorModel::translationJobChanged);
    set(translating_, false, &EditorModel::translatingChanged);
    // The project is left unchanged; only the flag, the job and the error change.
    setTranslationError(message);
}

}  // namespace vt
