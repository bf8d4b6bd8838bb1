// The editor's hook, post-text and translation actions, with stand-ins for
// the on-device language model and translator where a test needs one.
#include "EditorFakes.h"

#include "editor/TranslationRunner.h"
#include "platform/HandedOver.h"
#include "platform/LanguageModel.h"
#include "platform/Translator.h"
#include "support/StandInModel.h"
#include "text/PostCopyWriter.h"
#include "support/Waits.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::test {
namespace {

// No translator is installed for these tests; EditorTranslation below installs one.
class EditorTextActions : public EditorTest {};

// A model whose structured answer waits until the test lets it go.
class HeldModel final : public LanguageModel::Backend {
public:
    // Guards go, fail and prompt, which both the test thread and the model's worker touch.
    std::mutex lock;
    std::condition_variable released;
    bool go = false;
    bool fail = false;
    // The prompt of the last structured request, so a test can check which transcript was sent.
    std::string prompt;

    // Always reports itself available, so the editor takes the model path.
    LanguageModel::Availability availability() const override { return {true, LanguageModel::Unavailable::other}; }
    // The plain answer is two lines, which the hooks test expects back as two hooks.
    std::string respond(const std::string&, const std::string&) override { return "Hook one\nHook two"; }
    // Waits for release, then throws if fail is set; otherwise it returns a value for each post
    // field.
    std::map<std::string, std::string> respond(const std::string&, const std::string& p, const LanguageModel::Schema&) override
    {
        std::unique_lock guard(lock);
        prompt = p;
        released.wait(guard, [&] { return go; });
        if (fail) throw LanguageModel::Error("The model is busy");
        return {{"youtubeTitle", "Model title"}, {"youtubeDescription", "Model description"}, {"instagramCaption", "Model insta"},
                {"tiktokCaption", "Model tok"}, {"xPost", "Model x"}};
    }
    // go is set under the lock before notifying, so a waiter that has not yet blocked still sees
    // it.
    void release()
    {
        std::lock_guard guard(lock);
        go = true;
        released.notify_all();
    }
};

// A translator that upper-cases each text, answering in reverse order.
class EchoTranslator final : public Translator::Backend {
public:
    // When set, prepare throws it after counting, so every attempt is counted, whether it fails or
    // not.
    std::optional<Translator::Error> failure;
    std::atomic<int> prepared = 0;
    bool installed() const override { return true; }
    Translator::Status status(const std::string& from, const std::string&) const override
    {
        // Only the made-up code xx is refused; it drives the unsupported-language message.
        return from == "xx" ? Translator::Status::unsupported : Translator::Status::supported;
    }
    void prepare(const std::optional<std::string>&, const std::string&) override
    {
        ++prepared;
        if (failure) throw *failure;
    }
    std::vector<Translator::Response> translate(const std::optional<std::string>&, const std::string&,
                                                const std::vector<Translator::Request>& requests) override
    {
        std::vector<Translator::Response> out;
        // Answers come in reverse order, with two identifiers that match no request. The expected
        // words show that answers are paired by identifier and stray ones ignored.
        for (auto r = requests.rbegin(); r != requests.rend(); ++r) out.push_back({r->clientIdentifier, "EN " + r->text});
        out.push_back({"99", "ignored"});
        out.push_back({"x1", "ignored"});
        return out;
    }
};

// A sample project in es-ES; the period on the last word gives the transcript a sentence end.
Project spanish(int words = 6)
{
    Project p = sampleProject(words);
    p.localeID = "es-ES";
    p.words.back().text += ".";
    return p;
}

TEST_F(EditorTextActions, AHookLineGoesOnScreenAndOnTheThumbnail)
{
    EditorRig rig(sampleProject(3));
    // With no overlay yet, useHook sets a 3 s one and also fills the thumbnail text.
    rig->useHook("First hook");
    EXPECT_EQ(rig->project().hookOverlay, (HookOverlay{"First hook", 3.0}));
    EXPECT_EQ(rig->thumbText(), "First hook");
    rig->setHookOverlay(HookOverlay{"First hook", 4.5});
    // A later hook keeps the 4.5 s duration the user set.
    rig->useHook("Second hook");
    EXPECT_EQ(rig->project().hookOverlay, (HookOverlay{"Second hook", 4.5}));
    rig->setHookOverlay(std::nullopt);
    EXPECT_FALSE(rig->project().hookOverlay);
    // Removing the overlay leaves the thumbnail's text, and none of these changes is undoable.
    EXPECT_EQ(rig->thumbText(), "Second hook");
    EXPECT_EQ(rig->undoDepth(), 0u);
}

TEST_F(EditorTextActions, AIHooksWithoutAModelOnlyReportWhy)
{
    Project project = sampleProject(3);
    project.aiHooks = {"kept"};
    EditorRig rig(project);
    // With no model installed, the run still passes through the busy state before it reports why.
    rig->generateAIHooks();
    EXPECT_TRUE(rig->aiBusy());
    ASSERT_TRUE(waitFor([&] { return !rig->aiBusy(); }));
    EXPECT_EQ(rig->aiError(), "AI Rewrites need an on-device language model, which this computer doesn't have.");
    // A failed run keeps the hooks already stored.
    EXPECT_EQ(rig->project().aiHooks, std::vector<std::string>{"kept"});

    auto model = std::make_shared<HeldModel>();
    LanguageModel::install(model);
    // HeldModel's plain answer does not wait, so this run ends without a release.
    rig->generateAIHooks();
    EXPECT_EQ(rig->aiError(), std::nullopt) << "cleared when a run starts";
    ASSERT_TRUE(waitFor([&] { return !rig->aiBusy(); }));
    LanguageModel::install(nullptr);
    EXPECT_EQ(rig->project().aiHooks, (std::vector<std::string>{"Hook one", "Hook two"}));
}

TEST_F(EditorTextActions, RuleWrittenPostsUseOnlyTheKeptWords)
{
    Project project = sampleProject(0);
    // Secret is cut, and Trimmed away. lies past the source range's end at 8 s, so neither word
    // may reach any post.
    project.words = {word("Gardens", 0.5, 0.9), word("need", 1, 1.4), word("patience.", 1.5, 1.9),
                     word("Secret", 2, 2.4, true), word("words", 2.5, 2.9), word("Trimmed", 9, 9.4), word("away.", 9.5, 9.9)};
    project.sourceDuration = 10;
    project.sourceRange = ClosedRange<double>{0, 8};
    project.hookOverlay = HookOverlay{"Grow better gardens", 3};
    EditorRig rig(project);

    rig->writePostCopy(false);
    // With no model installed, the rule-written texts are made at once rather than in the
    // background.
    EXPECT_FALSE(rig->postBusy());
    ASSERT_TRUE(rig->project().postCopy);
    const PostCopy& post = *rig->project().postCopy;
    // For non-English posts the hook overlay's text becomes the title.
    EXPECT_EQ(post.youtubeTitle, "Grow better gardens");
    EXPECT_FALSE(post.byAI);
    for (const std::string* text : {&post.youtubeDescription, &post.instagram, &post.tiktok, &post.x}) {
        EXPECT_EQ(text->find("Secret"), std::string::npos) << *text;
        EXPECT_EQ(text->find("Trimmed"), std::string::npos) << *text;
    }
    EXPECT_NE(post.instagram.find("Gardens need patience."), std::string::npos);
    EXPECT_EQ(rig->postNote(), std::nullopt);

    // English without a translation: the speech words, not marked English, with a note.
    rig->writePostCopy(true);
    EXPECT_EQ(rig->postNote(), "For English posts, translate the captions first (Styles \u203a Captions look like \u203a English translation).");
    EXPECT_EQ(rig->project().postCopy->language, std::nullopt);
    EXPECT_EQ(rig->project().postCopy->youtubeTitle, "Gardens need patience.") << "no hook for English posts";

    // With a translation: its words, marked English, never the hook.
    rig->updateProject([](Project& p) {
        p.translation = CaptionTranslation{{word("Plants", 0.5, 0.9), word("grow", 1, 1.4), word("slowly.", 1.5, 1.9)}, "es", "b"};
    });
    rig->writePostCopy(true);
    EXPECT_EQ(rig->postNote(), std::nullopt);
    EXPECT_EQ(rig->project().postCopy->youtubeTitle, "Plants grow slowly.");
    EXPECT_EQ(rig->project().postCopy->language, "english");
}

TEST_F(EditorTextActions, TextsEditedWhileTheModelWritesAreKept)
{
    EditorRig rig(sampleProject(4));
    // Earlier rule-written texts, so the model's answer lands on copy that already exists.
    rig->updateProject([](Project& p) { p.postCopy = PostCopy{"Old title", "Old description", "Old insta", "Old tok", "Old x", false, {}}; });
    auto model = std::make_shared<HeldModel>();
    LanguageModel::install(model);
    rig->writePostCopy(false);
    // The model holds its answer, so the run is still busy when the user types.
    EXPECT_TRUE(rig->postBusy());
    // This field is edited mid-run; the model's answer is expected to leave it alone while filling
    // the others.
    rig->updateProject([](Project& p) { p.postCopy->instagram = "Typed while it ran"; });
    model->release();
    ASSERT_TRUE(waitFor([&] { return !rig->postBusy(); }));
    LanguageModel::install(nullptr);
    const PostCopy& post = *rig->project().postCopy;
    EXPECT_EQ(post.instagram, "Typed while it ran");
    EXPECT_EQ(post.youtubeTitle, "Model title");
    EXPECT_EQ(post.x, "Model x");
    EXPECT_TRUE(post.byAI);
    // The prompt lists the kept words in order after a Transcript heading.
    EXPECT_TRUE(model->prompt.starts_with("Transcript:\nw0 w1 w2 w3"));
}

TEST_F(EditorTextActions, AFailingModelLeavesRuleWrittenTextsAndSaysWhy)
{
    EditorRig rig(sampleProject(4));
    auto model = std::make_shared<HeldModel>();
    // Released before it is installed, so the structured request throws at once instead of
    // waiting.
    model->fail = true;
    model->release();
    LanguageModel::install(model);
    rig->writePostCopy(false);
    ASSERT_TRUE(waitFor([&] { return !rig->postBusy(); }));
    LanguageModel::install(nullptr);
    // The note quotes the model's error text, and the rule-written texts stand.
    EXPECT_EQ(rig->postNote(), "The on-device language model couldn't write these (The model is busy), so they come from your transcript.");
    ASSERT_TRUE(rig->project().postCopy);
    EXPECT_FALSE(rig->project().postCopy->byAI);
    // The model has been removed, so this run writes by rule and clears the earlier note.
    rig->writePostCopy(false);
    EXPECT_EQ(rig->postNote(), std::nullopt) << "the next run clears the note";
}

TEST_F(EditorTextActions, TranslationIsRefusedHonestlyWithoutATranslator)
{
    EditorRig rig(spanish());
    const auto words = rig->project().words;
    // With no translator installed, the reason is the not-installed text.
    EXPECT_EQ(rig->translationUnavailableReason(), std::string(Translator::notInstalled));
    // Choosing English then refuses at once: nothing runs, and the same text becomes the error.
    rig->setCaptionLanguage("english");
    EXPECT_FALSE(rig->translating());
    EXPECT_EQ(rig->translationError(), std::string(Translator::notInstalled));
    EXPECT_EQ(rig->project().words, words) << "every caption stays as it is";
    EXPECT_FALSE(rig->project().translation);
    EXPECT_FALSE(rig->project().captionLanguageID);

    Project english = sampleProject(3);
    // An English locale leaves nothing to translate.
    english.localeID = "en_US";
    EditorRig inEnglish(english);
    EXPECT_EQ(inEnglish->translationUnavailableReason(), "This video is already in English.");
    // The project is still en_US, yet the voiceover reason is the one given, so the voiceover
    // check comes before the English one.
    english.voiceover = Voiceover{};
    english.voiceover->words = {word("take", 0, 1)};
    EditorRig voiced(english);
    EXPECT_EQ(voiced->translationUnavailableReason(), "Captions come from your voiceover.");
}

class EditorTranslation : public EditorTest {
protected:
    // One translator per test, installed for the whole test and removed after it so that later
    // tests find none.
    std::shared_ptr<EchoTranslator> translator = std::make_shared<EchoTranslator>();
    void SetUp() override { Translator::install(translator); }
    void TearDown() override { Translator::install(nullptr); }
};

TEST_F(EditorTranslation, AJobRunsThroughTheRunnerAndStoresTheEnglishWords)
{
    EditorRig rig(spanish());
    // The runner carries jobs from the model to the translator and keeps counts of runs and
    // configurations.
    TranslationRunner runner(*rig);
    // Cutting w1 adds an undo step and splits the kept speech into two chunks.
    rig->toggleDelete({rig->project().words[1].id});
    ASSERT_TRUE(rig->canUndo());
    rig->setCaptionLanguage("english");
    EXPECT_TRUE(rig->translating());
    EXPECT_EQ(rig->translationStatus(), "Translating to English\u2026");
    rig->translateToEnglish();  // a second start while one runs does nothing
    ASSERT_TRUE(waitFor([&] { return !rig->translating(); }));
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_EQ(rig->translationError(), std::nullopt);
    ASSERT_TRUE(rig->project().translation);
    const CaptionTranslation& t = *rig->project().translation;
    // Each returned text is split into words. EchoTranslator answers "EN w0" and "EN w2 w3 w4
    // w5.", which gives seven words.
    std::vector<std::string> texts;
    for (const Word& w : t.words) texts.push_back(w.text);
    // The cut word closes the first chunk: "w0" alone, then the rest.
    EXPECT_EQ(texts, (std::vector<std::string>{"EN", "w0", "EN", "w2", "w3", "w4", "w5."}));
    EXPECT_EQ(t.source, "es");
    // The basis records what was translated; here that is the current cut state.
    EXPECT_EQ(t.basis, rig->currentTranslationBasis());
    EXPECT_EQ(rig->project().captionLanguageID, "english");
    EXPECT_TRUE(rig->usesTranslation());
    EXPECT_FALSE(rig->canUndo()) << "a stored translation empties the history";

    // Back to Latin letters and to English again: no new run.
    rig->setCaptionLanguage("latin");
    EXPECT_FALSE(rig->project().captionLanguageID);
    rig->setCaptionLanguage("english");
    EXPECT_FALSE(rig->translating());
    EXPECT_EQ(rig->project().captionLanguageID, "english");
}

// The editor's background loads and its translations run on the program's
// pool for short jobs, sized by the cores this process can keep busy, a
// control group's quota included. Qt's own pool is left as Qt sized it.
TEST_F(EditorTranslation, BackgroundWorkRunsOnTheUsableCores)
{
    // The short-job pool whose thread count the test reads after each piece of work starts.
    QThreadPool& shared = detail::shortJobs();
    const int qtThreads = QThreadPool::globalInstance()->maxThreadCount();
    const SharedPoolKept kept;
    // Under a one-core quota, both the editor's loads and a translation are expected to leave this
    // pool at one thread.
    const CoreQuota quota(1);
    Project withMusic = spanish();
    withMusic.music = BackgroundMusic{};  // its length is read in the background
    EditorRig rig(withMusic);
    EXPECT_EQ(shared.maxThreadCount(), 1) << "the editor's loads";
    // Widened by hand, so the later check shows that the translation sized the pool again rather
    // than keeping this size.
    shared.setMaxThreadCount(QThread::idealThreadCount());  // as sized without the quota
    TranslationRunner runner(*rig);
    rig->setCaptionLanguage("english");
    ASSERT_TRUE(waitFor([&] { return !rig->translating(); }));
    EXPECT_EQ(shared.maxThreadCount(), 1) << "a translation";
    // Qt's global pool keeps the size read before the quota was set.
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), qtThreads) << "Qt's pool";
}

// A named pipe for a reader to wait at: once it has opened it, it reads
// nothing until the pipe is let go, then the end. Let go at the latest when it
// ends, so no reader is left waiting whatever check failed first.
class HeldPipe {
public:
    explicit HeldPipe(std::filesystem::path path) : path_(std::move(path))
    {
        // Throws rather than leave a plain file, which a reader would read at once without
        // waiting.
        if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed: " + path_.string());
    }
    ~HeldPipe() { release(); }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    // Whether a reader came; from then on it waits on this writer.
    bool readerCame()
    {
        // A non-blocking write-only open of a FIFO fails while no reader has it open, so success
        // means a reader has arrived. The descriptor is kept, so that reader blocks on its reads.
        if (writer_ < 0) writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer_ >= 0;
    }
    // A reader waiting reads the end; one still to come finds no file.
    void release()
    {
        const int both = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // lets one waiting to open in
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        if (both >= 0) ::close(both);
        // writer_ is reset to −1, so a second release, such as the destructor's, closes nothing
        // twice.
        if (writer_ >= 0) ::close(std::exchange(writer_, -1));
    }

private:
    std::filesystem::path path_;
    int writer_ = -1;
};

// Romanized Hindi is heard again in Devanagari before it is translated: a
// whole transcription of every clip. Under a quota of one core, a frame read
// asked for meanwhile still comes back while that reading is held.
TEST_F(EditorTranslation, ShortLoadsGoOnBesideReadingTheHindi)
{
    const StandInModel model(writeModelLookalike(dir.path() / "lookalike.bin"));
    model.install();
    // The project's video is the pipe, so the transcription blocks on it until the pipe is
    // released.
    HeldPipe video(dir.path() / "talk.mov");
    const SharedPoolKept kept;
    const CoreQuota quota(1);
    Project hinglish = sampleProject(4);
    hinglish.localeID = "whisper:hinglish";
    hinglish.videoPath = (dir.path() / "talk.mov").string();
    EditorRig rig(hinglish);
    rig->setCaptionLanguage("english");
    // The reader opening the pipe shows that the Hindi reading has begun.
    ASSERT_TRUE(waitFor([&] { return video.readerCame(); }));
    EXPECT_EQ(rig->translationStatus(), "Reading the Hindi\u2026");

    std::optional<std::vector<Filmstrip::Frame>> frames;
    // The frame read is asked for while the reading is held, under the one-core quota.
    rig->framesAtSource({0.5}, 24, [&](std::vector<Filmstrip::Frame> read) { frames = std::move(read); });
    const bool read = waitFor([&] { return frames.has_value(); });
    // Released before the result is checked, so a failing check does not leave the reader stuck.
    video.release();
    EXPECT_TRUE(read) << "the frame read waited for the Hindi reading";
    ASSERT_TRUE(waitFor([&] { return !rig->translating(); }));
    EXPECT_TRUE(rig->translationError()) << "the pipe's end is no video";
}

TEST_F(EditorTranslation, ACutMadeWhileTheJobRunsLeavesTheTranslationOutOfDate)
{
    EditorRig rig(spanish());
    // The basis of the uncut words, taken before the job starts.
    const std::string before = rig->currentTranslationBasis();
    rig->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return rig->translationJob().has_value(); }));
    // The user cuts a word before the translator answers.
    rig->toggleDelete({rig->project().words[2].id});
    const auto job = *rig->translationJob();
    // The job copied after the cut still carries the old basis, and the result is stored with that
    // basis.
    rig->finishTranslation(job, std::vector<std::string>(job.chunks.size(), "Hello there"));
    EXPECT_FALSE(rig->translating());
    ASSERT_TRUE(rig->project().translation);
    EXPECT_EQ(rig->project().translation->basis, before);
    // So the stored translation is known to be out of date against the cut.
    EXPECT_NE(rig->project().translation->basis, rig->currentTranslationBasis());
    rig->setCaptionLanguage("latin");
    // Toggling w2 again undoes the cut and restores the basis the job was made for.
    rig->toggleDelete({rig->project().words[2].id});
    EXPECT_EQ(rig->project().translation->basis, rig->currentTranslationBasis()) << "restoring the word matches again";
}

TEST_F(EditorTranslation, OnlyTheCurrentJobsResultsCount)
{
    EditorRig rig(spanish());
    rig->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return rig->translationJob().has_value(); }));
    EditorModel::TranslationJob stale = *rig->translationJob();
    // The same job under a new id, standing for a run that has since been replaced.
    stale.id = Uuid::random();
    rig->finishTranslation(stale, {"Hello"});
    rig->failTranslation(stale, "nope");
    // Both the stale result and the stale failure are ignored: translation is still running and no
    // error is set.
    EXPECT_TRUE(rig->translating());
    EXPECT_EQ(rig->translationError(), std::nullopt);

    const auto job = *rig->translationJob();
    // Blank answers for every chunk count as an empty translation: the error is set and nothing is
    // stored.
    rig->finishTranslation(job, std::vector<std::string>(job.chunks.size(), "  "));
    EXPECT_FALSE(rig->translating());
    EXPECT_FALSE(rig->translationJob());
    EXPECT_EQ(rig->translationError(), "The translation came back empty.");
    EXPECT_FALSE(rig->project().translation);

    rig->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return rig->translationJob().has_value(); }));
    // A failure of the current job ends it, and its message is shown as given.
    rig->failTranslation(*rig->translationJob(), "Couldn't translate: offline");
    EXPECT_EQ(rig->translationError(), "Couldn't translate: offline");
    EXPECT_FALSE(rig->translating());

    // A result handed in with the model's own job, which the result ends.
    rig->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return rig->translationJob().has_value(); }));
    const std::size_t chunks = rig->translationJob()->chunks.size();
    const std::string basis = rig->translationJob()->basis;
    // Passing the model's own job works, and the stored translation keeps that job's basis and the
    // es source.
    rig->finishTranslation(*rig->translationJob(), std::vector<std::string>(chunks, "Hello"));
    ASSERT_TRUE(rig->project().translation);
    EXPECT_FALSE(rig->project().translation->words.empty());
    EXPECT_EQ(rig->project().translation->source, "es");
    EXPECT_EQ(rig->project().translation->basis, basis);
}

TEST_F(EditorTranslation, NothingLeftOrAnUnsupportedLanguageEndsTheRun)
{
    Project cut = spanish(3);
    // With every word cut, there is no speech to send.
    for (Word& w : cut.words) w.deleted = true;
    EditorRig everythingCut(cut);
    everythingCut->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return !everythingCut->translating(); }));
    EXPECT_EQ(everythingCut->translationError(), "There's no speech left to translate.");

    Project unknown = spanish(3);
    // xx is the one code EchoTranslator reports as unsupported.
    unknown.localeID = "xx";
    EditorRig unsupported(unknown);
    unsupported->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return !unsupported->translating(); }));
    EXPECT_EQ(unsupported->translationError(), "The on-device translator can't translate xx to English yet.");
}

// A translator that greets each text; how it prepares is the test's.
class GreetingTranslator : public Translator::Backend {
public:
    bool installed() const override { return true; }
    Translator::Status status(const std::string&, const std::string&) const override { return Translator::Status::supported; }
    std::vector<Translator::Response> translate(const std::optional<std::string>&, const std::string&,
                                                const std::vector<Translator::Request>& requests) override
    {
        std::vector<Translator::Response> out;
        // Keeps the request order and ids, unlike EchoTranslator, so the first word is Hi.
        for (const auto& r : requests) out.push_back({r.clientIdentifier, "Hi " + r.text});
        return out;
    }
};

// A translator that fetches its language assets while the test holds it.
class SlowTranslator final : public GreetingTranslator {
public:
    std::mutex lock;
    std::condition_variable released;
    bool go = false;
    std::atomic<bool> preparing = false;
    // The thread prepare ran on, compared with the test's own thread.
    std::thread::id thread;

    void prepare(const std::optional<std::string>&, const std::string&) override
    {
        std::unique_lock guard(lock);
        thread = std::this_thread::get_id();
        preparing = true;
        released.wait_for(guard, vt::test::kHangCap, [&] { return go; });  // never forever, whatever the code under test
        preparing = false;
    }
    void release()
    {
        std::lock_guard guard(lock);
        go = true;
        released.notify_all();
    }
};

TEST_F(EditorTranslation, TheTranslatorWorksOffTheWindowsThread)
{
    auto slow = std::make_shared<SlowTranslator>();
    Translator::install(slow);
    EditorRig rig(spanish());
    TranslationRunner runner(*rig);
    rig->setCaptionLanguage("english");
    // qWaitFor runs the event loop on this thread. Had prepare run here inside setCaptionLanguage,
    // it would have waited out the cap, and preparing would already be false again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->preparing.load(); }, vt::test::kHangCapMs)) << "the window's thread waited for the translator";
    EXPECT_NE(slow->thread, std::this_thread::get_id());
    EXPECT_TRUE(rig->translating());
    slow->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig->translating(); }, vt::test::kHangCapMs));
    EXPECT_EQ(rig->translationError(), std::nullopt);
    ASSERT_TRUE(rig->project().translation);
    EXPECT_EQ(rig->project().translation->words.front().text, "Hi");
}

// A translator whose first preparation waits for a second one to come in
// (at most 3 s), noting how many runs it served at once.
class CrowdedTranslator final : public GreetingTranslator {
public:
    std::mutex lock;
    std::condition_variable arrived;
    // entered counts prepare calls, inside counts those under way now, mostInside is the highest
    // inside ever reached, and firstDone marks the first call's return.
    int entered = 0;
    int inside = 0;
    int mostInside = 0;
    bool firstDone = false;

    void prepare(const std::optional<std::string>&, const std::string&) override
    {
        std::unique_lock guard(lock);
        const bool first = ++entered == 1;
        mostInside = std::max(mostInside, ++inside);
        arrived.notify_all();
        // The first call waits up to 3 s for a second one. If runs are kept apart, no second call
        // enters, the first waits the full 3 s, and mostInside stays at 1.
        if (first) arrived.wait_for(guard, std::chrono::seconds(3), [&] { return entered > 1; });
        --inside;
        if (first) firstDone = true;
    }
    bool started()
    {
        std::lock_guard guard(lock);
        return entered > 0;
    }
};

// An editor closed while its translation runs, and the next one translating:
// the translator serves one run after the other, and the closed editor's
// late result reaches nothing.
TEST_F(EditorTranslation, AClosedEditorsRunEndsUnseenAndTheNextRunWaitsForIt)
{
    auto crowded = std::make_shared<CrowdedTranslator>();
    Translator::install(crowded);
    {
        EditorRig closing(spanish());
        TranslationRunner runner(*closing);
        closing->setCaptionLanguage("english");
        // The closing editor's run is inside prepare when this scope ends, which destroys both the
        // editor and its runner.
        ASSERT_TRUE(QTest::qWaitFor([&] { return crowded->started(); }, vt::test::kHangCapMs));
    }
    EditorRig next(spanish());
    TranslationRunner runner(*next);
    next->setCaptionLanguage("english");
    // If the translator serves one run at a time, this run can only finish after the closed
    // editor's prepare has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !next->translating(); }, vt::test::kHangCapMs));
    // firstDone is read under the lock, since prepare writes it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard guard(crowded->lock);
        return crowded->firstDone;
    }, vt::test::kHangCapMs));
    QCoreApplication::processEvents();  // the closed editor's result is delivered to no one
    EXPECT_EQ(next->translationError(), std::nullopt);
    ASSERT_TRUE(next->project().translation);
    EXPECT_EQ(next->project().translation->words.front().text, "Hi");
    std::lock_guard guard(crowded->lock);
    // Two prepares, one per editor; the closed editor makes no further call.
    EXPECT_EQ(crowded->entered, 2);
    EXPECT_EQ(crowded->mostInside, 1) << "two runs used the translator at once";
}

TEST_F(EditorTranslation, TheRunnerReusesItsConfigurationAndReportsDeclinedDownloads)
{
    EditorRig rig(spanish());
    TranslationRunner runner(*rig);
    // The second argument marks the failure as a declined download, which gets its own message.
    translator->failure = Translator::Error("declined", true);
    rig->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return !rig->translating(); }));
    EXPECT_EQ(rig->translationError(), "Translation needs the translator's language download. Choose English again and allow the download.");
    // Without that mark, the translator's text is quoted after "Couldn't translate:".
    translator->failure = Translator::Error("no network");
    rig->translateToEnglish();
    ASSERT_TRUE(waitFor([&] { return !rig->translating(); }));
    EXPECT_EQ(rig->translationError(), "Couldn't translate: no network");
    EXPECT_EQ(runner.runs(), 2);
    EXPECT_EQ(runner.configurations(), 1) << "the same source language reuses the configuration";
    // Each run still prepares, so both failures reach the translator.
    EXPECT_EQ(translator->prepared, 2);
}

}  // namespace
}  // namespace vt::test
