// Transcribing the open project again: the words of every clip on the joined
// timeline, what follows the new words and what is reset, failures that
// change nothing, and runs on the real engines.

#include "EditorFakes.h"

#include "editor/ClipMediaService.h"
#include "speech/CaptionError.h"
#include "speech/WhisperTranscriber.h"
#include "support/TinyWhisperModel.h"
#include "text/HookGenerator.h"

#include <QSignalSpy>

#include <future>

namespace vt::test {
namespace {

// An engine that answers from a table by file and counts its calls; it may
// hold every call until the test releases it.
struct ScriptedEngine {
    // Words returned per file path. A file without an entry yields an empty list.
    std::map<std::string, std::vector<Word>> words;
    // When set, every call throws a transcription failure carrying this text.
    std::optional<std::string> failWith;
    // When valid, every call blocks on it until the test sets the promise.
    std::shared_future<void> gate;
    // Held through a shared_ptr, so the copy of this struct inside the engine lambda counts into
    // the same counter the test reads.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    SpeechEngine engine() const
    {
        // Capturing *this by value copies words and failWith when engine() is called, so later
        // edits to the script do not reach the engine. The gate and the counter stay shared.
        return [*this](const std::string& path, const std::string&, double,
                       const std::function<void(const std::string&, double)>& progress, const CancelToken&) {
            ++*calls;
            // A fraction of 0.427 is what shows up as "Transcribing · 42%" in the editor's status.
            progress("Transcribing", 0.427);
            if (gate.valid()) gate.wait();
            if (failWith) throw CaptionError::transcriptionFailed(*failWith);
            const auto it = words.find(path);
            return it == words.end() ? std::vector<Word>{} : it->second;
        };
    }
};

// Builds an editor whose media service knows every clip of the project, with a fake player and
// fake audio, a manual clock and the given speech engine, then waits for loading to end. The
// result of the wait is not checked.
std::unique_ptr<EditorModel> editorWith(Project project, SpeechEngine speech,
                                        std::shared_ptr<FakeMedia> media = std::make_shared<FakeMedia>())
{
    // Each clip path gets default video info, so the fake media service can open it.
    for (const auto& clip : project.videoClips()) media->videos[clip.path] = SourceVideoInfo{};
    EditorServices services{std::make_shared<FakePlayer>(), media, std::make_shared<FakeAudio>(), nullptr,
                            std::make_shared<ManualClock>()};
    services.speech = std::move(speech);
    auto model = std::make_unique<EditorModel>(std::move(project), nullptr, std::move(services));
    waitFor([&] { return !model->isLoading(); });
    return model;
}

// A word that also carries a fixed native-script text, used to see the Hindi caption writing
// survive a new transcription.
Word nativeWord(std::string text, double start, double end)
{
    Word w = word(std::move(text), start, end);
    w.native = "\u0928\u092e\u0938\u094d\u0924\u0947";
    return w;
}

// A 3 s video of espeak-ng's voice, as a project with three old words.
Project spokenProject(const TempDir& dir)
{
    const auto speech = dir.path() / "speech.wav", video = dir.path() / "spoken.mp4";
    // espeak-ng writes the spoken phrase to a WAV file, and ffmpeg lays it under a grey picture,
    // cut to 3 s.
    EXPECT_EQ(run("espeak-ng -w " + shellQuote(speech.string()) + " 'hello world, this is a test'"), 0);
    EXPECT_EQ(run("ffmpeg -v error -y -f lavfi -i color=gray:s=96x64:r=10 -i " + shellQuote(speech.string()) +
                  " -t 3 -shortest -c:v libx264 -c:a aac " + shellQuote(video.string())),
              0);
    // sampleProject(3) supplies the three old words, which the real-engine tests expect to be
    // replaced.
    Project p = sampleProject(3);
    p.videoPath = video.string();
    p.sourceDuration = 3;
    return p;
}

class TranscribeAgain : public EditorTest {};

TEST_F(TranscribeAgain, EveryClipIsTranscribedInTurnAndShiftedOntoTheJoinedTimeline)
{
    Project p = sampleProject(4);
    // Clips of 10, 12 and 8 s begin at 0, 10 and 22 on the joined timeline.
    p.clips = std::vector<VideoClip>{clip("/m/a.mov", 10), clip("/m/b.mov", 12), clip("/m/c.mov", 8)};
    p.videoPath = "/m/a.mov";
    p.captionLanguageID = "hindi";
    // A translation and an Indic caption writing are both set, to see which of them survives the
    // new words.
    p.translation = CaptionTranslation{};
    ScriptedEngine script;
    script.words["/m/a.mov"] = {nativeWord("one", 1, 1.5)};
    script.words["/m/b.mov"] = {word("two", 2, 2.5)};
    script.words["/m/c.mov"] = {word("three", 3, 3.5), word("four", 4, 4.4)};
    std::promise<void> release;
    // Every engine call waits on this gate, which holds the run while the status and the second
    // start are checked.
    script.gate = release.get_future().share();
    auto editor = editorWith(p, script.engine());
    // A deletion and a selection give the editor history and state that the new transcript must
    // clear.
    editor->toggleDelete({editor->project().words[0].id});
    editor->setSelection({editor->project().words[1].id});
    ASSERT_TRUE(editor->canUndo());

    editor->transcribeAgain(TranscriptionEngine::whisper, "en_US", "hindi");
    // The status reads "Starting…" before the engine reports anything.
    EXPECT_EQ(editor->retranscribing(), "Starting\u2026");
    ASSERT_TRUE(waitFor([&] { return editor->retranscribing() == "Transcribing \u00b7 42%"; }));
    // Only one run at a time: a second start changes nothing.
    editor->transcribeAgain(TranscriptionEngine::apple, "fr_FR", "");
    release.set_value();
    ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); }));

    // One call per clip. The second start, made while the first run was held, added none.
    EXPECT_EQ(*script.calls, 3);
    EXPECT_FALSE(editor->retranscribeError());
    const auto& words = editor->project().words;
    ASSERT_EQ(words.size(), 4u);
    // Each clip's word times are shifted by the clip's start: b's 2 s becomes 2 + 10 = 12, and c's
    // 3 s and 4 s become 25 and 26.
    const std::vector<std::pair<double, double>> times{{1, 1.5}, {12, 12.5}, {25, 25.5}, {26, 26.4}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_DOUBLE_EQ(words[i].start, times[i].first) << i;
        EXPECT_DOUBLE_EQ(words[i].end, times[i].second) << i;
        EXPECT_FALSE(words[i].deleted);
    }
    // The Whisper locale is stored as "whisper:" followed by the language passed in.
    EXPECT_EQ(editor->project().localeID, "whisper:hindi");
    EXPECT_EQ(editor->project().hooks, HookGenerator::fromTranscript(words));
    EXPECT_FALSE(editor->project().translation);
    EXPECT_EQ(editor->project().captionLanguageID, "hindi");  // the new words carry native text
    // The new words come with an empty history and no selection.
    EXPECT_FALSE(editor->canUndo());
    EXPECT_FALSE(editor->canRedo());
    EXPECT_TRUE(editor->selection().empty());
    EXPECT_EQ(editor->transcript(), words);
}

TEST_F(TranscribeAgain, KeptRangeBRollAndCaptionWritingFollowTheNewWords)
{
    Project p = sampleProject(0);
    p.videoPath = "/m/talk.mov";
    p.sourceDuration = 30;
    // Only words inside 5…20 s of the source are kept.
    p.sourceRange = ClosedRange<double>{5, 20};
    p.words = {word("old", 6, 7), word("gone", 8, 9), word("late", 15, 16)};
    BRoll kept, moved, dropped;
    // Anchored to an ID that matches no word, old or new.
    kept.startWordID = Uuid::random();  // anchored to words no longer there
    kept.endWordID = kept.startWordID;
    moved.startWordID = p.words[0].id;
    moved.endWordID = p.words[0].id;
    dropped.startWordID = p.words[1].id;
    dropped.endWordID = p.words[1].id;
    p.brolls = std::vector<BRoll>{kept, moved, dropped};
    p.captionLanguageID = "english";

    ScriptedEngine script;
    // "early" has its midpoint at 4.45 s, before 5, so it is dropped along with "out".
    script.words["/m/talk.mov"] = {word("early", 4, 4.9), word("new", 6.1, 6.9), word("edge", 8.99, 9.5),
                                   word("out", 19.9, 20.3), word("in", 19.7, 20.3)};
    auto editor = editorWith(p, script.engine());
    editor->transcribeAgain(TranscriptionEngine::apple, "en_US", "hinglish");
    ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); }));

    // Kept by the midpoint rule: 20.0 is inside 5…20, 20.1 is not.
    std::vector<std::string> texts;
    for (const Word& w : editor->project().words) texts.push_back(w.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"new", "edge", "in"}));
    const auto& brolls = *editor->project().brolls;
    ASSERT_EQ(brolls.size(), 2u);
    // The B-roll whose anchor matched no old word stays exactly as it was.
    EXPECT_EQ(brolls[0], kept);
    EXPECT_EQ(brolls[1].id, moved.id);
    // "new" (6.1–6.9) overlaps "old" (6–7) by 0.8 s, so the B-roll is re-anchored onto it and
    // keeps its own ID.
    EXPECT_EQ(brolls[1].startWordID, editor->project().words[0].id);  // "new" overlaps "old"
    EXPECT_EQ(brolls[1].endWordID, editor->project().words[0].id);
    // "edge" overlaps 8…9 by only 0.01 s: the B-roll over "gone" goes.
    EXPECT_EQ(editor->project().localeID, "en_US");
    EXPECT_FALSE(editor->project().captionLanguageID);

    // An Indic writing without native words in the new transcript goes too.
    editor->updateProject([](Project& q) { q.captionLanguageID = "hindi"; });
    editor->transcribeAgain(TranscriptionEngine::apple, "en_US", "hinglish");
    ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); }));
    EXPECT_FALSE(editor->project().captionLanguageID);
}

TEST_F(TranscribeAgain, AFailedOrEmptyRunChangesNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> failWith;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"engine failure", "no luck",
         CaptionError::transcriptionFailed("no luck").message()},
        {"no words", std::nullopt, "No speech was found in this video."},
    };
    for (const Case& c : cases) {
        ScriptedEngine script;
        script.failWith = c.failWith;
        auto editor = editorWith(sampleProject(5), script.engine());
        // A deletion puts a step in the history, to show that a failed run leaves the history
        // intact.
        editor->toggleDelete({editor->project().words[2].id});
        const Project before = editor->project();
        editor->transcribeAgain(TranscriptionEngine::whisper, "en_US", "en");
        ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); })) << c.name;
        EXPECT_EQ(editor->retranscribeError(), c.message) << c.name;
        EXPECT_EQ(editor->project().words, before.words) << c.name;
        EXPECT_EQ(editor->project().localeID, before.localeID) << c.name;
        EXPECT_TRUE(editor->canUndo()) << c.name;
        // A new run clears the old message as it starts.
        editor->transcribeAgain(TranscriptionEngine::whisper, "en_US", "en");
        EXPECT_FALSE(editor->retranscribeError()) << c.name;
        ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); })) << c.name;
    }
}

// A transcription runs for minutes, a new clip's as much as the whole
// project's. Under a quota of one core, a frame read asked for meanwhile
// still comes back while the transcription is held.
TEST_F(TranscribeAgain, ShortLoadsGoOnBesideATranscriptionOnOneCore)
{
    const SharedPoolKept kept;
    // Limits work to one core for the rest of the test, as the comment above the test describes.
    const CoreQuota quota(1);
    const struct {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*start)(EditorModel&);
    } transcriptions[] = {
        {"the project's", [](EditorModel& m) { m.transcribeAgain(TranscriptionEngine::apple, "en_US", ""); }},
        {"a new clip's", [](EditorModel& m) { m.addClip("/m/added.mov"); }},
    };
    for (const auto& transcription : transcriptions) {
        SCOPED_TRACE(transcription.name);
        std::promise<void> release;
        ScriptedEngine script;
        script.gate = release.get_future().share();
        auto media = std::make_shared<FakeMedia>();
        // The added clip gets a 2 s length, so adding it goes on to transcribe it.
        media->videos["/m/added.mov"].duration = 2;
        Project p = sampleProject(4);
        p.videoPath = "/m/talk.mov";
        auto editor = editorWith(p, script.engine(), media);
        transcription.start(*editor);
        // Waits until the engine has been entered and is held on the gate, before the frame read
        // is asked for.
        ASSERT_TRUE(waitFor([&] { return *script.calls == 1; }));

        std::optional<std::vector<Filmstrip::Frame>> frames;
        editor->framesAtSource({0.5}, 24, [&](std::vector<Filmstrip::Frame> read) { frames = std::move(read); });
        // Whether the frame came back is recorded before the gate opens, so the check reflects the
        // time when the transcription was still held.
        const bool read = waitFor([&] { return frames.has_value(); });
        // Released whatever the result, so the run ends and the editor can be destroyed.
        release.set_value();
        EXPECT_TRUE(read) << "the frame read waited for the transcription";
        // Both kinds of work must finish: the retranscription and any clip jobs started by
        // addClip.
        EXPECT_TRUE(waitFor([&] { return !editor->retranscribing() && editor->clipJobs().empty(); }));
    }
}

TEST_F(TranscribeAgain, TheBuiltInRecognizerRunsForReal)
{
    const Project p = spokenProject(dir);
    const auto oldWords = p.words;

    // The built-in recognizer: the editor's default engines.
    auto editor = editorWith(p, nullptr);
    std::vector<std::string> statuses;
    // Records each non-empty status the editor announces during the run.
    QObject::connect(editor.get(), &EditorModel::retranscribingChanged, [&] {
        if (editor->retranscribing()) statuses.push_back(*editor->retranscribing());
    });
    editor->transcribeAgain(TranscriptionEngine::apple, "en-US", "hinglish");
    ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); }));
    ASSERT_FALSE(editor->retranscribeError()) << *editor->retranscribeError();
    EXPECT_EQ(editor->project().localeID, "en-US");
    ASSERT_FALSE(editor->project().words.empty());
    EXPECT_NE(editor->project().words, oldWords);
    // The source video is 3 s long, so no recognised word may end much past it.
    for (const Word& w : editor->project().words) EXPECT_LE(w.end, 3.5);
    EXPECT_GE(statuses.size(), 2u);  // "Starting…" and the recognizer's own reports
}

TEST_F(TranscribeAgain, TheTinyWhisperModelRunsForReal)
{
    const Project p = spokenProject(dir);
    const auto oldWords = p.words;
    std::vector<std::string> statuses;
    // whisper.cpp with the tiny generated model, whose words are nonsense but
    // real output of the engine.
    const auto model = dir.path() / "tiny.bin";
    // Writes the small generated model to the temporary directory for the engine below.
    writeTinyWhisperModel(model);
    auto whisper = editorWith(p, [model](const std::string& path, const std::string& localeID, double,
                                         const std::function<void(const std::string&, double)>& progress, const CancelToken&) {
        EXPECT_EQ(localeID, "whisper:en");
        // substr(8) strips the 8-character "whisper:" prefix, leaving the language code "en".
        return WhisperTranscriber::transcribeWithModel(model, path, WhisperLanguage::find(localeID.substr(8)), progress,
                                                       {});
    });
    QObject::connect(whisper.get(), &EditorModel::retranscribingChanged, [&] {
        if (whisper->retranscribing()) statuses.push_back(*whisper->retranscribing());
    });
    whisper->transcribeAgain(TranscriptionEngine::whisper, "en_US", "en");
    ASSERT_TRUE(waitFor([&] { return !whisper->retranscribing(); }));
    // Whisper's own status report must pass through to the editor.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Transcribing with Whisper"), statuses.end());
    ASSERT_FALSE(whisper->retranscribeError()) << *whisper->retranscribeError();
    EXPECT_EQ(whisper->project().localeID, "whisper:en");
    ASSERT_FALSE(whisper->project().words.empty());
    EXPECT_NE(whisper->project().words, oldWords);
    EXPECT_FALSE(whisper->canUndo());
}

// Whisper fetches its model first when it is missing; a fetch that fails
// says so in the program's words, the network library's account kept for
// the details.
TEST_F(TranscribeAgain, AFailedModelFetchSaysTheDownloadFailed)
{
    const Project p = spokenProject(dir);
    // Points HTTPS and all other traffic at a proxy on port 1 of the local host, where the model
    // download cannot succeed.
    ScopedEnv proxy{"https_proxy", "http://127.0.0.1:1"};  // no network from here
    ScopedEnv allProxy{"ALL_PROXY", "http://127.0.0.1:1"};
    ScopedEnv noProxy{"no_proxy", std::nullopt};
    ScopedEnv noProxyUpper{"NO_PROXY", std::nullopt};
    auto editor = editorWith(p, nullptr);
    // The model must be missing, or no download would be attempted.
    ASSERT_FALSE(WhisperTranscriber::isModelInstalled());
    editor->transcribeAgain(TranscriptionEngine::whisper, "en_US", "en");
    ASSERT_TRUE(waitFor([&] { return !editor->retranscribing(); }));
    ASSERT_TRUE(editor->retranscribeError());
    EXPECT_EQ(*editor->retranscribeError(), "No internet connection: the speech model could not be downloaded.");
    // The short message is the program's own, while the detail starts with a fixed phrase followed
    // by the network library's text.
    EXPECT_TRUE(editor->retranscribeErrorDetail().starts_with("The download failed: ")) << editor->retranscribeErrorDetail();
    // The failed fetch leaves the old words in place.
    EXPECT_EQ(editor->project().words, p.words);
}

}  // namespace
}  // namespace vt::test
