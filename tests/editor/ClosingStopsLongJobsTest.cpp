// A closing editor stops its long jobs where they are: a new clip's
// transcription and face tracking, transcribing the project again and
// reading romanized Hindi again before a translation, end soon after the
// editor closes or goes, on the engines' own checks, and nothing of them
// reaches the project on disk. The installed engines stop
// on the same token: the built-in recognizer mid-run, and Whisper while it
// still fetches its model.

#include "EditorFakes.h"

#include "editor/ClipTranscription.h"
#include "platform/HandedOver.h"
#include "platform/Translator.h"
#include "speech/Transcriber.h"
#include "speech/WhisperTranscriber.h"
#include "support/HeldJob.h"
#include "support/SilentTranslator.h"
#include "support/StandInModel.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace vt::test {
namespace {

class ClosingStopsLongJobs : public EditorTest {};

enum class Job { clipSpeech, clipFaces, transcribeAgain, hindiReading };

struct Case {
    const char* what;
    Job job;
    bool destroyed;  // the editor goes (as at quitting) rather than closing
};

TEST_F(ClosingStopsLongJobs, AHeldJobEndsWhenTheEditorClosesOrGoes)
{
    const Case cases[] = {
        {"a clip's transcription, the editor closed", Job::clipSpeech, false},
        {"a clip's transcription, the editor gone", Job::clipSpeech, true},
        {"a clip's face tracking, the editor closed", Job::clipFaces, false},
        {"a clip's face tracking, the editor gone", Job::clipFaces, true},
        {"transcribing again, the editor closed", Job::transcribeAgain, false},
        {"transcribing again, the editor gone", Job::transcribeAgain, true},
        {"reading the Hindi to translate it, the editor closed", Job::hindiReading, false},
        {"reading the Hindi to translate it, the editor gone", Job::hindiReading, true},
    };
    // Reading the Hindi again needs the speech model and a translator.
    const StandInModel model(writeModelLookalike(dir.path() / "lookalike.bin"));
    model.install();
    Translator::install(std::make_shared<SilentTranslator>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto held = std::make_shared<HeldJob>();
        const bool holdSpeech = c.job != Job::clipFaces;
        auto media = std::make_shared<FakeMedia>();
        Project p = sampleProject(4);
        if (c.job == Job::hindiReading) p.localeID = "whisper:hinglish";
        media->videos[p.videoPath] = SourceVideoInfo{};
        SourceVideoInfo added;
        added.duration = 3;
        media->videos["/media/added.mov"] = added;
        EditorServices services{std::make_shared<FakePlayer>(), media, std::make_shared<FakeAudio>(), nullptr,
                                std::make_shared<ManualClock>()};
        // Words the engine would give had it run to its end.
        services.speech = [held, holdSpeech](const std::string&, const std::string&, double,
                                             const std::function<void(const std::string&, double)>& progress,
                                             const CancelToken& cancel) {
            progress("Transcribing", 0.5);
            if (holdSpeech) held->run([&] { cancel.throwIfCancelled(); });
            return std::vector<Word>{word("late", 0.2, 0.6)};
        };
        services.trackFaces = [held, holdSpeech](const std::filesystem::path&, double,
                                                 const std::function<void(double)>& progress) {
            if (!holdSpeech) held->run([&] { progress(0.5); });
            return std::optional<FaceTrack>(FaceTrack{});
        };
        ASSERT_EQ(ProjectStore::save(p), ProjectStore::SaveResult::saved);
        auto model = std::make_unique<EditorModel>(p, nullptr, std::move(services));
        ASSERT_TRUE(waitFor([&] { return !model->isLoading(); }));
        if (c.job == Job::transcribeAgain) {
            model->transcribeAgain(TranscriptionEngine::apple, "en_US", "en");
        } else if (c.job == Job::hindiReading) {
            model->setCaptionLanguage("english");
        } else {
            model->addClip("/media/added.mov", 0);
            ASSERT_TRUE(waitFor([&] { return model->project().clips && model->project().clips->size() == 2; }));
        }
        ASSERT_TRUE(held->waitRunning());
        const Project atClose = model->project();
        const std::string statusAtClose = model->translationStatus();

        if (c.destroyed)
            model.reset();
        else
            model->teardown();
        EXPECT_TRUE(held->waitEnded()) << "the job ran on after the editor closed";
        held->letGo();
        ASSERT_TRUE(held->waitEnded());
        EXPECT_TRUE(longJobPool().waitForDone(kHangCapMs));
        QCoreApplication::processEvents();  // what the job sent back, dropped

        const auto onDisk = stored(p);
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->words, atClose.words);
        EXPECT_EQ(onDisk->videoClips().size(), atClose.videoClips().size());
        EXPECT_EQ(onDisk->localeID, atClose.localeID);
        EXPECT_EQ(onDisk->faceTrack.has_value(), atClose.faceTrack.has_value());
        EXPECT_EQ(onDisk->translation.has_value(), atClose.translation.has_value());
        if (model) {
            EXPECT_EQ(model->project().words, atClose.words);
            EXPECT_EQ(model->translationStatus(), statusAtClose);
            EXPECT_EQ(model->translationError(), std::nullopt) << "a stopped reading told the closed editor of a failure";
            EXPECT_FALSE(model->translationJob());
        }
        std::filesystem::remove(fileOf(p));
    }
    Translator::install(nullptr);
}

// A listening socket that takes connections but never answers: a download
// through it as a proxy waits there until it is stopped.
class SilentProxy {
public:
    SilentProxy()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentProxy()
    {
        if (client_ >= 0) ::close(client_);
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // True once a client has connected, within the hang cap.
    bool waitForClient()
    {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, kHangCapMs) != 1) return false;
        client_ = ::accept(fd_, nullptr, nullptr);
        return client_ >= 0;
    }

private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Each installed engine is stopped by the token while it is at work: the
// recognizer from its own first report of transcribing, Whisper once its
// model download has reached the network.
TEST_F(ClosingStopsLongJobs, TheInstalledEnginesStopMidRun)
{
    const auto speech = dir.path() / "speech.wav", video = dir.path() / "spoken.mp4";
    ASSERT_EQ(run("espeak-ng -w " + shellQuote(speech.string()) + " 'hello world, this is a test of stopping'"), 0);
    ASSERT_EQ(run("ffmpeg -v error -y -f lavfi -i color=gray:s=96x64:r=10 -i " + shellQuote(speech.string()) +
                  " -t 3 -shortest -c:v libx264 -c:a aac " + shellQuote(video.string())),
              0);
    {
        const CancelToken cancel;
        bool reached = false;
        auto progress = [&](const std::string& stage, double) {
            if (stage != Transcriber::transcribingStage) return;
            reached = true;
            cancel.cancel();
        };
        EXPECT_THROW(ClipTranscription::transcribe(video, "en_US", 3, progress, cancel), CancellationError);
        EXPECT_TRUE(reached) << "the recognizer never reported transcribing";
    }
    SilentProxy proxy;
    ScopedEnv https{"https_proxy", proxy.url()};
    ScopedEnv all{"ALL_PROXY", proxy.url()};
    ScopedEnv noProxy{"no_proxy", std::nullopt};
    ScopedEnv noProxyUpper{"NO_PROXY", std::nullopt};
    ASSERT_FALSE(WhisperTranscriber::isModelInstalled());
    const CancelToken cancel;
    std::thread stopper([&] {
        EXPECT_TRUE(proxy.waitForClient()) << "the model download never reached the network";
        cancel.cancel();
    });
    EXPECT_THROW(ClipTranscription::transcribe(video, "whisper:en", 3, {}, cancel), CancellationError);
    stopper.join();
    EXPECT_FALSE(WhisperTranscriber::isModelInstalled());
}

}  // namespace
}  // namespace vt::test
