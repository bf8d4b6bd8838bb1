/*
 * Tests VoiceoverWorkflow end to end: takes are recorded through a VoiceRecorder whose sound
 * source the test feeds by hand, a manual clock drives the countdown and the meter, and a stub
 * stands in for transcription. A take is started, counted in over three clock seconds, fed with a
 * sine tone, stopped, and then measured and transcribed off the main thread before it is stored in
 * output time. Further tests cover failures, discarding, pausing, closing the editor during the
 * take's transcription, undoable removal, and when a take's file is deleted. The last test checks
 * the mapping from power to the level meter.
 */
#include "editor/VoiceoverWorkflow.h"

#include "EditorFakes.h"
#include "support/HeldJob.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <future>
#include <stdexcept>

namespace vt::test {
namespace {

// Sound the test hands over as if the microphone had delivered it.
struct Mic {
    // Set by InjectedSource::start and cleared by stop, so an empty sink means the microphone is
    // not open.
    SoundSource::Sink sink;
    // When false, the source refuses to start, which the workflow reports as a microphone it
    // cannot open.
    bool opens = true;
};
// Shares one Mic with the test, so the test can push sound into whichever sink the recorder
// installed.
class InjectedSource final : public SoundSource {
public:
    explicit InjectedSource(std::shared_ptr<Mic> mic) : mic_(std::move(mic)) {}
    bool start(Sink sink) override
    {
        if (!mic_->opens) return false;
        mic_->sink = std::move(sink);
        return true;
    }
    void stop() override { mic_->sink = nullptr; }

private:
    std::shared_ptr<Mic> mic_;
};

// Builds a mono 48 kHz buffer of a 300 Hz sine, seconds × 48000 frames long (1.2 s gives 57600),
// and hands it to the open sink in one piece.
void talk(Mic& mic, double seconds, float amplitude = 0.5f)
{
    const media::AudioFormat format{48000, 1};
    media::AudioBuffer b(format, std::int64_t(seconds * format.sampleRate));
    for (std::int64_t i = 0; i < b.frameLength(); ++i)
        b.planes[0][std::size_t(i)] = amplitude * std::sin(2 * 3.14159265f * 300 * float(i) / 48000.0f);
    mic.sink(b);
}

// A 30 s output: one word every second.
Project thirtySeconds()
{
    Project p = sampleProject(0);
    // Word i spans i + 0.1 to i + 0.9, giving one word per second over 30 s.
    for (int i = 0; i < 30; ++i) p.words.push_back(word("w" + std::to_string(i), i + 0.1, i + 0.9));
    p.sourceDuration = 30;
    return p;
}

std::filesystem::path touch(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    // Writes "take" into the file, which later tests read back to see that the file was left
    // alone.
    std::ofstream(file) << "take";
    return file;
}

class VoiceoverWorkflowTest : public EditorTest {
protected:
    // One Mic shared with every source the recorder creates across takes.
    std::shared_ptr<Mic> mic = std::make_shared<Mic>();
    // What the stub transcription returns. By default, one word at 1.0–1.4 s into the take.
    std::vector<Word> recognised{word("hello", 1.0, 1.4)};
    // When set, the stub transcription throws with this text after reporting progress.
    std::optional<std::string> transcriptionFailure;
    // The locale the workflow last asked the stub to transcribe in.
    std::optional<std::string> transcribedLocale;

    std::unique_ptr<VoiceoverWorkflow> workflow(EditorRig& rig)
    {
        // The recorder's factory builds a fresh InjectedSource on the shared Mic each time it
        // needs one.
        auto recorder = std::make_unique<VoiceRecorder>([m = mic] { return std::make_unique<InjectedSource>(m); });
        auto transcribe = [this](const std::filesystem::path&, const std::string& locale, double, const std::function<void(double)>& progress,
                                const CancelToken&) {
            transcribedLocale = locale;
            progress(0.5);
            if (transcriptionFailure) throw std::runtime_error(*transcriptionFailure);
            return recognised;
        };
        // This constructor is given no length function, unlike the one in
        // ATakeBeingFinishedIsDiscardedOrKeptWhole.
        return std::make_unique<VoiceoverWorkflow>(*rig, rig.clock, std::move(recorder), transcribe);
    }
    // Runs the countdown to the recording phase.
    static void countIn(EditorRig& rig, VoiceoverWorkflow& voice)
    {
        // The countdown shows 3, 2, 1, one per clock second, and recording starts on the third
        // advance. It must be called right after startVoiceover.
        for (int n : {3, 2, 1}) {
            EXPECT_EQ(voice.voicePhase(), (VoicePhase{VoicePhase::Kind::countdown, n, 0}));
            rig.clock->advance(1);
        }
        EXPECT_EQ(voice.voicePhase().kind, VoicePhase::Kind::recording);
    }
};

TEST_F(VoiceoverWorkflowTest, ATakeFromThePlayheadIsMeteredStoredInOutputTimeAndClearsTheHistory)
{
    Project p = thirtySeconds();
    // An existing take with its own mix settings, which the new take must inherit while its file
    // is deleted.
    Voiceover old;
    old.path = touch(VoiceRecorder::directory() / "old.m4a").string();
    old.volume = 3;
    old.originalLevel = 0.5;
    old.captionsFromVoice = false;
    p.voiceover = old;
    EditorRig rig(p);
    auto voice = workflow(rig);
    // A deletion puts a step in the history, which storing the take must clear.
    rig->toggleDelete({rig->project().words[0].id});
    ASSERT_TRUE(rig->canUndo());
    rig->seekExactly(12);
    voice->setVoiceFromPlayhead(true);

    voice->startVoiceover();
    countIn(rig, *voice);
    EXPECT_TRUE(rig.player->muted);
    EXPECT_TRUE(rig->isPlaying());
    talk(*mic, 1.2);
    rig.clock->advance(0.3);
    EXPECT_GT(voice->voiceLevel(), 0.5);  // a half-scale tone is about −9 dBFS
    EXPECT_NEAR(voice->voiceElapsed(), 1.2, 0.05);
    voice->stopVoiceover();
    rig.clock->advance(0.05);
    EXPECT_FALSE(rig.player->muted);
    EXPECT_FALSE(rig->isPlaying());
    EXPECT_EQ(voice->voiceLevel(), 0);
    ASSERT_TRUE(waitFor([&] { return voice->voicePhase() == VoicePhase::idle(); }));

    const Voiceover& take = *rig->project().voiceover;
    // The take starts at the playhead, which was set to 12 s.
    EXPECT_EQ(take.start, 12);
    EXPECT_NEAR(take.duration, 1.2, 0.05);
    ASSERT_EQ(take.words.size(), 1u);
    // The word recognised 1.0 s into the take lands at 12 + 1.0 = 13.0 in output time.
    EXPECT_DOUBLE_EQ(take.words[0].start, 13.0);
    EXPECT_DOUBLE_EQ(take.words[0].end, 13.4);
    EXPECT_EQ(std::tie(take.volume, take.originalLevel, take.captionsFromVoice), std::make_tuple(3.0, 0.5, false));
    EXPECT_TRUE(std::filesystem::exists(take.path));
    EXPECT_FALSE(std::filesystem::exists(old.path));  // nothing can bring the replaced take back
    EXPECT_FALSE(rig->canUndo());
    EXPECT_EQ(voice->voiceError(), std::nullopt);
    EXPECT_EQ(transcribedLocale, "en-US");
}

TEST_F(VoiceoverWorkflowTest, StartsAtZeroNearTheEndAndStopsTheCountdownWithoutAFile)
{
    EditorRig rig(thirtySeconds());
    auto voice = workflow(rig);
    // 29.6 s is within the last half second of the 30 s output, and the take starts from 0
    // instead.
    rig->seekExactly(29.6);
    voice->setVoiceFromPlayhead(true);
    voice->startVoiceover();
    EXPECT_EQ(rig->currentTime(), 0);
    rig.clock->advance(1);
    // Stopping during the countdown ends it, and later clock time does not restart it.
    voice->stopVoiceover();
    EXPECT_EQ(voice->voicePhase(), VoicePhase::idle());
    rig.clock->advance(5);
    EXPECT_EQ(voice->voicePhase(), VoicePhase::idle());
    EXPECT_FALSE(mic->sink);  // the microphone never opened
    EXPECT_FALSE(rig->isPlaying());
    EXPECT_FALSE(std::filesystem::exists(VoiceRecorder::directory()) && !std::filesystem::is_empty(VoiceRecorder::directory()));
}

TEST_F(VoiceoverWorkflowTest, FailuresAreReportedAndLoseNothing)
{
    struct Case {
        const char* name;
        double seconds;
        bool opens;
        std::optional<std::string> transcription;
        std::vector<Word> words;
        std::optional<std::string> error;
        bool stored;
    };
    // The cases are a take too short to keep, a microphone that will not open, a transcription
    // that throws, and one that finds no words. The last two keep the recording.
    const std::vector<Case> cases{
        {"too short", 0.3, true, std::nullopt, {}, "That take was too short. Press record and talk over the video.", false},
        {"no microphone", 0, false, std::nullopt, {}, "Couldn't open the microphone.", false},
        {"transcription fails", 1, true, "engine broke", {word("x", 0, 1)},
         "Your voice was recorded, but it couldn't be transcribed: engine broke", true},
        {"no words", 1, true, std::nullopt, {},
         "No words were recognised in that take. The recording is kept; try again closer to the mic.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mic->opens = c.opens;
        transcriptionFailure = c.transcription;
        recognised = c.words;
        EditorRig rig(thirtySeconds());
        auto voice = workflow(rig);
        voice->startVoiceover();
        // A failure to open the microphone is reported straight away, with no countdown.
        if (!c.opens) {
            EXPECT_EQ(voice->voiceError(), c.error) << "told when Record is pressed";
            EXPECT_EQ(voice->voicePhase(), VoicePhase::idle()) << "no countdown";
        }
        // Three clock seconds run out the countdown before any sound arrives.
        rig.clock->advance(3);
        if (c.opens) {
            talk(*mic, c.seconds);
            rig.clock->advance(0.3);
            voice->stopVoiceover();
            rig.clock->advance(0.05);
        }
        ASSERT_TRUE(waitFor([&] { return voice->voicePhase() == VoicePhase::idle() && voice->voiceError(); }));
        EXPECT_EQ(voice->voiceError(), c.error);
        EXPECT_EQ(rig->project().voiceover.has_value(), c.stored);
        if (c.stored) {
            // A kept take whose transcription failed or was empty has no words.
            EXPECT_TRUE(rig->project().voiceover->words.empty());
        }
        EXPECT_FALSE(rig.player->muted);
        if (!c.stored) {
            // When no take is stored, no file is left in the recordings folder.
            EXPECT_TRUE(std::filesystem::is_empty(VoiceRecorder::directory()));
        }
    }
}

TEST_F(VoiceoverWorkflowTest, DiscardThrowsTheTakeAwayAndPausingEndsIt)
{
    EditorRig rig(thirtySeconds());
    auto voice = workflow(rig);
    voice->startVoiceover();
    rig.clock->advance(3.3);
    talk(*mic, 1);
    // Discarding during recording stores nothing and leaves no file.
    voice->cancelVoiceover();
    EXPECT_EQ(voice->voicePhase(), VoicePhase::idle());
    EXPECT_FALSE(rig->project().voiceover);
    EXPECT_TRUE(std::filesystem::is_empty(VoiceRecorder::directory()));

    voice->startVoiceover();
    rig.clock->advance(3.3);
    talk(*mic, 1);
    // Pausing the video ends the take as Stop would, and the take is stored.
    rig->togglePlay();  // the user pauses the video
    rig.clock->advance(0.05);
    ASSERT_TRUE(waitFor([&] { return rig->project().voiceover.has_value(); }));
}

// The take's length is read off the main thread after the recorder has
// finished the file; a Discard pressed meanwhile still throws the file away,
// and an editor closed while the take is transcribed keeps the recording.
TEST_F(VoiceoverWorkflowTest, ATakeBeingFinishedIsDiscardedOrKeptWhole)
{
    for (bool closeEditor : {false, true}) {
        SCOPED_TRACE(closeEditor ? "the editor closes while transcribing" : "discard while the length is read");
        EditorRig rig(thirtySeconds());
        std::promise<void> lengthGate, wordsGate;
        std::shared_future<void> lengthOpen = lengthGate.get_future().share(), wordsOpen = wordsGate.get_future().share();
        auto recorder = std::make_unique<VoiceRecorder>([m = mic] { return std::make_unique<InjectedSource>(m); });
        // Transcription waits on its own gate and returns a word, which the closing case must not
        // store.
        auto transcribe = [wordsOpen](const std::filesystem::path&, const std::string&, double, const std::function<void(double)>&, const CancelToken&) {
            wordsOpen.wait();
            return std::vector<Word>{word("late", 0, 0.5)};
        };
        // The take's length is read through this function, held until the test opens its gate, and
        // always 1.0 s.
        auto length = [lengthOpen](const std::filesystem::path&) -> std::optional<double> {
            lengthOpen.wait();
            return 1.0;
        };
        auto voice = std::make_unique<VoiceoverWorkflow>(*rig, rig.clock, std::move(recorder), transcribe, length);
        voice->startVoiceover();
        rig.clock->advance(3.3);
        talk(*mic, 1);
        voice->stopVoiceover();
        rig.clock->advance(0.05);
        ASSERT_FALSE(std::filesystem::is_empty(VoiceRecorder::directory()));
        if (!closeEditor) {
            // Discard while the length read is held, then open both gates, so the worker finishes
            // after the discard.
            voice->cancelVoiceover();
            lengthGate.set_value();
            wordsGate.set_value();
            QCoreApplication::processEvents();
            voice.reset();  // waits for the worker
            QCoreApplication::processEvents();
            EXPECT_FALSE(rig->project().voiceover);
            EXPECT_TRUE(std::filesystem::is_empty(VoiceRecorder::directory()));
            continue;
        }
        lengthGate.set_value();
        // The length has been read and the take is being transcribed when the editor closes.
        ASSERT_TRUE(waitFor([&] { return voice->voicePhase().kind == VoicePhase::Kind::transcribing; }));
        rig->teardown();
        wordsGate.set_value();
        voice.reset();
        QCoreApplication::processEvents();
        // The take stays with the 1.0 s length and no words, and the stored project has it too.
        ASSERT_TRUE(rig->project().voiceover);
        EXPECT_TRUE(std::filesystem::exists(rig->project().voiceover->path));
        EXPECT_DOUBLE_EQ(rig->project().voiceover->duration, 1.0);
        EXPECT_TRUE(rig->project().voiceover->words.empty());
        ASSERT_TRUE(stored(rig->project()));
        EXPECT_TRUE(stored(rig->project())->voiceover);
    }
}

// A closing editor stops the take's transcription where it is: quitting
// waits for the workflow's worker, so a transcription left running would hold
// the process up for as long as it runs. The take is kept without words.
TEST_F(VoiceoverWorkflowTest, ClosingTheEditorStopsTheTakesTranscription)
{
    EditorRig rig(thirtySeconds());
    auto held = std::make_shared<test::HeldJob>();
    auto recorder = std::make_unique<VoiceRecorder>([m = mic] { return std::make_unique<InjectedSource>(m); });
    auto transcribe = [held](const std::filesystem::path&, const std::string&, double, const std::function<void(double)>&,
                             const CancelToken& cancel) {
        // The held job checks the cancel token. Teardown has to cancel it, or waitEnded fails.
        held->run([&] { cancel.throwIfCancelled(); });
        return std::vector<Word>{word("late", 0, 0.5)};
    };
    auto voice = std::make_unique<VoiceoverWorkflow>(*rig, rig.clock, std::move(recorder), transcribe);
    voice->startVoiceover();
    rig.clock->advance(3.3);
    talk(*mic, 1);
    voice->stopVoiceover();
    rig.clock->advance(0.05);
    ASSERT_TRUE(held->waitRunning());

    rig->teardown();
    EXPECT_TRUE(held->waitEnded()) << "the take's transcription ran on after the editor closed";
    // Releases the held job so the workflow's worker can finish and the reset below returns.
    held->letGo();
    voice.reset();  // waits for the worker
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig->project().voiceover);
    EXPECT_TRUE(std::filesystem::exists(rig->project().voiceover->path));
    EXPECT_TRUE(rig->project().voiceover->words.empty());
    ASSERT_TRUE(stored(rig->project()));
    ASSERT_TRUE(stored(rig->project())->voiceover);
    EXPECT_TRUE(stored(rig->project())->voiceover->words.empty());
}

// Removing a take is one undo step; its file goes only when neither the
// project nor any step of the history can bring it back.
TEST_F(VoiceoverWorkflowTest, RemovalIsUndoableAndTheFileGoesOnceNothingRefersToIt)
{
    for (bool closeEditor : {false, true}) {
        SCOPED_TRACE(closeEditor ? "the editor closes" : "the history is cleared");
        Project p = thirtySeconds();
        Voiceover take;
        take.path = touch(VoiceRecorder::directory() / "take.m4a").string();
        take.words = {word("spoken", 2, 2.5)};
        take.volume = 4;
        p.voiceover = take;
        EditorRig rig(p);
        auto voice = workflow(rig);
        ASSERT_TRUE(rig->voiceDrivesCaptions());

        // Removal is a history step, so the file must survive it, its undo and its redo.
        voice->removeVoiceover();
        EXPECT_FALSE(rig->project().voiceover);
        EXPECT_FALSE(rig->voiceDrivesCaptions());
        EXPECT_TRUE(std::filesystem::exists(take.path));
        rig->undo();
        QCoreApplication::processEvents();
        ASSERT_TRUE(rig->project().voiceover);
        EXPECT_TRUE(std::filesystem::exists(take.path));
        EXPECT_EQ(rig->project().voiceover->volume, 4);
        EXPECT_TRUE(rig->voiceDrivesCaptions());
        rig->redo();
        QCoreApplication::processEvents();
        EXPECT_FALSE(rig->project().voiceover);
        EXPECT_TRUE(std::filesystem::exists(take.path));

        // Either closing the editor or clearing the history drops the last reference, and only
        // then does the file go.
        if (closeEditor) rig->teardown();
        else rig->resetTranscriptEditing();
        QCoreApplication::processEvents();
        EXPECT_FALSE(std::filesystem::exists(take.path));
    }
}

// A project from elsewhere may name any file of the user's as its take. It
// stays in the record, but no way of letting go of the take deletes it.
TEST_F(VoiceoverWorkflowTest, ATakeOutsideTheRecordingsFolderIsNeverDeleted)
{
    const auto thesis = touch(dir.path() / "Documents" / "thesis.odt");
    const auto voiceovers = VoiceRecorder::directory();
    // A link inside the recordings folder that leads to the folder holding the user's file.
    std::filesystem::create_directory_symlink(thesis.parent_path(), voiceovers / "linked");
    const std::function<void(EditorRig&, VoiceoverWorkflow&)> lettingGo[] = {
        [](EditorRig& rig, VoiceoverWorkflow& voice) {
            voice.removeVoiceover();
            rig->resetTranscriptEditing();  // clears the history
        },
        [](EditorRig& rig, VoiceoverWorkflow& voice) {
            voice.removeVoiceover();
            rig->teardown();  // closes the editor
        },
        [this, voiceovers](EditorRig& rig, VoiceoverWorkflow& voice) {  // records a new take
            voice.startVoiceover();
            countIn(rig, voice);
            talk(*mic, 1.2);
            rig.clock->advance(0.3);
            voice.stopVoiceover();
            rig.clock->advance(0.05);
            ASSERT_TRUE(waitFor([&] { return voice.voicePhase() == VoicePhase::idle(); }));
            ASSERT_TRUE(rig->project().voiceover);
            EXPECT_EQ(std::filesystem::path(rig->project().voiceover->path).parent_path(), voiceovers);
        },
    };
    // The same file named directly, through ".." steps out of the recordings folder, and through
    // the link.
    for (const std::filesystem::path& named : {thesis, voiceovers / ".." / ".." / "Documents" / "thesis.odt",
                                               voiceovers / "linked" / "thesis.odt"}) {
        // Each naming is let go in each of the three ways: removal then clearing the history,
        // removal then closing the editor, and recording over it.
        for (std::size_t way = 0; way < std::size(lettingGo); ++way) {
            SCOPED_TRACE(named.string() + ", way " + std::to_string(way));
            Project p = thirtySeconds();
            p.voiceover = Voiceover{};
            p.voiceover->path = named.string();
            EditorRig rig(p);
            auto voice = workflow(rig);
            lettingGo[way](rig, *voice);
            QCoreApplication::processEvents();
            voice.reset();
            // The user's file still holds the text touch wrote into it.
            EXPECT_EQ(test::readFile(thesis), "take");
        }
    }
}

TEST_F(VoiceoverWorkflowTest, UndoOfOtherStepsKeepsTheTakesMix)
{
    Project p = thirtySeconds();
    Voiceover take;
    take.path = touch(dir.path() / "take.m4a").string();
    p.voiceover = take;
    EditorRig rig(p);
    auto voice = workflow(rig);
    rig->toggleDelete({rig->project().words[0].id});
    voice->setVolume(6);
    voice->setOriginalLevel(0.3);
    // The undo takes back the deletion but not the volume or level set after it.
    rig->undo();
    EXPECT_EQ(rig->project().voiceover->volume, 6);
    EXPECT_EQ(rig->project().voiceover->originalLevel, 0.3);

    // Switching the captions' source resets the editing state, take or not.
    rig->toggleDelete({rig->project().words[1].id});
    voice->setCaptionsFromVoice(false);
    EXPECT_FALSE(rig->project().voiceover->captionsFromVoice);
    EXPECT_FALSE(rig->canUndo());
}

TEST(VoiceLevel, MapsPowerToTheMeter)
{
    // −160 dB and −50 dB both read 0, −25 dB reads 0.5, and 3 dB is capped at 1. A NaN power reads
    // 0.
    EXPECT_EQ(VoiceoverWorkflow::levelOf(-160), 0);
    EXPECT_EQ(VoiceoverWorkflow::levelOf(-50), 0);
    EXPECT_DOUBLE_EQ(VoiceoverWorkflow::levelOf(-25), 0.5);
    EXPECT_EQ(VoiceoverWorkflow::levelOf(3), 1);
    EXPECT_EQ(VoiceoverWorkflow::levelOf(std::nanf("")), 0);
}

}  // namespace
}  // namespace vt::test
