/*
 * Manages the project's background music: choosing a file, making built-in music for a mood, and
 * setting edits that record one undo step when an edit is finished. The pool has a single thread,
 * so generations and length reads run one at a time in the order they are started, and their
 * results are posted back to this object. changes_ counts music changes, so a length read for
 * earlier music is ignored. closing_ cancels a generation when this object is destroyed.
 */
#include "editor/MusicCommands.h"

#include "platform/Bookmark.h"
#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"
#include "platform/media/AudioFileReader.h"
#include "platform/media/MediaError.h"

#include <exception>

namespace vt {

namespace {

// The music file's length in seconds; 0 when it cannot be read.
double lengthOf(const std::string& path)
{
    // Only MediaError is caught here, and any other exception passes to the caller. Example:
    // 441000 frames at 44100 Hz give 10 s; a rate of 0 or less gives 0.
    try {
        media::AudioFileReader reader(path);
        const int rate = reader.processingFormat().sampleRate;
        return rate > 0 ? static_cast<double>(reader.length()) / rate : 0;
    } catch (const media::MediaError&) {
        return 0;
    }
}

}  // namespace

// An empty generator falls back to the built-in music generator.
MusicCommands::MusicCommands(EditorModel& model, Generate generate, QObject* parent)
    : QObject(parent), model_(model), generate_(generate ? std::move(generate) : [](const MusicGenerator::Mood& m, const CancelToken& cancel) {
          return MusicGenerator::ensure(m, nullptr, cancel);
      })
{
    worker_.setMaxThreadCount(1);
}

MusicCommands::~MusicCommands()
{
    closing_.cancel();
    worker_.waitForDone();
}

// A read-only security-scoped bookmark is tried first, then a plain one. The name is the file
// stem, so "song.mp3" gives "song".
void MusicCommands::useMusicFile(const std::filesystem::path& file)
{
    BackgroundMusic music;
    music.path = file.string();
    music.name = file.stem().string();
    music.bookmark = bookmark::make(file, bookmark::Creation::securityScopeReadOnly);
    if (!music.bookmark) music.bookmark = bookmark::make(file, bookmark::Creation::plain);
    setMusic(music);
}

void MusicCommands::setError(std::optional<std::string> message)
{
    // Setting the same message again sends no signal.
    if (message == error_) return;
    error_ = std::move(message);
    emit errorChanged();
}

void MusicCommands::useBuiltInMusic(const MusicGenerator::Mood& mood)
{
    setError(std::nullopt);
    // generating_ counts the moods still pending, and the busy flag stays on until the last one is
    // handled.
    ++generating_;
    model_.setMusicBusy(true);
    startOn(worker_, [this, mood] {
        ThreadPriority::lowerTo(ThreadPriority::Rank::background);
        std::filesystem::path file;
        std::string failure;
        try {
            file = generate_(mood, closing_);
        } catch (const CancellationError&) {
            return;  // the editor is closing: nothing to install or report
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "no details";
        }
        postTo(this, [this, mood, file, failure] {
            // Moods chosen in a row are made in turn: busy until the last.
            const bool stillBusy = --generating_ > 0;
            if (!failure.empty()) {
                setError("Couldn't create the music: " + failure);
                model_.setMusicBusy(stillBusy);
                return;
            }
            // The current music is read when the result arrives, so its volume, ducking and fades,
            // including changes made during generation, carry over to the new music.
            const std::optional<BackgroundMusic>& current = model_.project().music;
            BackgroundMusic music;
            music.path = file.string();
            music.name = mood.name;
            music.builtInID = mood.id;
            if (current) {
                music.volume = current->volume;
                music.ducking = current->ducking;
                music.fadeIn = current->fadeIn;
                music.fadeOut = current->fadeOut;
            }
            setMusic(music);
            model_.setMusicBusy(stillBusy);
        });
    });
}

// None removes the music. The pending edit start is dropped, so no undo step is recorded against
// music that has since been replaced. The length stays 0 until its read arrives.
void MusicCommands::setMusic(std::optional<BackgroundMusic> music)
{
    // The failure of an earlier mood no longer concerns the music now chosen.
    setError(std::nullopt);
    ++changes_;
    editedFrom_.reset();
    model_.updateProject([&](Project& p) { p.music = music; });
    model_.setMusicLength(0);
    if (music) loadLength(music->path);
    model_.timelineChanged();
}

void MusicCommands::loadLength(const std::string& path)
{
    // The change count is captured so a read that finishes after a newer change is ignored.
    const std::uint64_t change = changes_;
    startOn(worker_, [this, path, change] {
        const double seconds = lengthOf(path);
        postTo(this, [this, seconds, change] {
            if (change == changes_) model_.setMusicLength(seconds);
        });
    });
}

BackgroundMusic MusicCommands::music() const { return model_.project().music.value_or(BackgroundMusic{}); }

// The first call of an edit remembers the music as it was before. Without music nothing is edited,
// but a commit still finishes the edit.
void MusicCommands::changeMusic(const std::function<void(BackgroundMusic&)>& edit, bool commit)
{
    if (const auto& music = model_.project().music) {
        if (!editedFrom_) editedFrom_ = *music;
        model_.updateProject([&](Project& p) { edit(*p.music); });
    }
    if (commit) finishEdit();
}

void MusicCommands::finishEdit()
{
    const auto& music = model_.project().music;
    // An undo step is recorded only when the music actually differs from where the edit started.
    if (editedFrom_ && music && !(*editedFrom_ == *music)) model_.recordMusicUndo(*editedFrom_);
    editedFrom_.reset();
    model_.timelineChanged();
}

std::vector<MusicDucker::Point> MusicCommands::musicCurve() const
{
    const auto& music = model_.project().music;
    // No music gives an empty curve.
    if (!music) return {};
    return MusicDucker::curve(model_.plan().outputLength(), model_.speechRanges(), *music);
}

}  // namespace vt
