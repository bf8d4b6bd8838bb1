#include "video/Player.h"

#include "video/CompositionMixer.h"
#include "video/CompositionVideo.h"

#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vt {

namespace {

constexpr std::size_t queueCapacity = 3;  // pictures composed ahead of the clock
constexpr double catchUpSeconds = 0.5;     // of the timeline read catching up after a skipped picture

// Composing costs are learned per half second of the timeline: short enough
// that a title card or a cutaway has stretches of its own, long enough that
// a composer slower than real time still composes a picture or two in each.
constexpr double stretchSeconds = 0.5;

std::int64_t stretchOf(double time) { return static_cast<std::int64_t>(std::floor(time / stretchSeconds)); }

double fpsOf(const PlayerItem& item) { return item.fps > 0 ? item.fps : 30; }

// The picture of the frame grid on screen at `time`.
std::int64_t frameAt(double time, double fps) { return static_cast<std::int64_t>(std::floor(time * fps + 1e-9)); }

// The last picture of the grid: a clock at the very end still shows it.
std::int64_t lastFrame(double duration, double fps)
{
    return std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(duration * fps - 1e-9)) - 1, 0);
}

}  // namespace

Player::Player(media::AudioFormat format) : format_(format) {}

Player::~Player()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        ++generation_;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Player::replaceItem(std::shared_ptr<const PlayerItem> item)
{
    std::unique_lock lock(lock_);
    // What composing costs where is the old item's, whose timeline may differ.
    if (item != item_) forgetCosts();
    item_ = std::move(item);
    mixer_ = item_ ? std::make_unique<CompositionMixer>(item_->composition, item_->audioMix, format_) : nullptr;
    clock_ = item_ ? std::clamp(clock_, 0.0, item_->duration) : 0;
    restartPictures();
    lock.unlock();
    changed_.notify_all();
}

void Player::seek(double seconds)
{
    std::unique_lock lock(lock_);
    clock_ = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    if (item_) clock_ = std::min(clock_, item_->duration);
    restartPictures();
    lock.unlock();
    changed_.notify_all();
}

void Player::setRate(double rate)
{
    std::unique_lock lock(lock_);
    const bool pausing = rate_ > 0 && !(std::isfinite(rate) && rate > 0);
    rate_ = std::isfinite(rate) && rate > 0 ? rate : 0;
    // Playing may have skipped the picture for where the clock stops; paused,
    // the player shows that picture, so it is composed now.
    if (pausing && !holdsPictureForClock()) restartPictures();
    lock.unlock();
    changed_.notify_all();
}

bool Player::holdsPictureForClock() const
{
    if (!item_) return true;
    const double fps = fpsOf(*item_);
    const std::int64_t wanted = std::min(frameAt(clock_, fps), lastFrame(item_->duration, fps));
    const auto isWanted = [&](const Picture& p) { return !p.image.isNull() && frameAt(p.time, fps) == wanted; };
    return isWanted(shown_) || std::any_of(queue_.begin(), queue_.end(), isWanted);
}

double Player::rate() const
{
    std::lock_guard guard(lock_);
    return rate_;
}

double Player::currentTime() const
{
    std::lock_guard guard(lock_);
    return clock_;
}

void Player::restartPictures()
{
    ++generation_;
    queue_.clear();
    composedAll_ = false;
    shown_ = {};
    // The worker sees the new generation after its current picture and
    // starts over by itself: a seek or a new item never waits for it, so a
    // dragged playhead or an edit's rebuild stays off the caller's thread.
    if (!worker_.joinable() && item_ && !stopping_) worker_ = std::thread(&Player::composeLoop, this);
}

void Player::composeLoop()
{
    ThreadPriority::lowerTo(ThreadPriority::Rank::preview);
    // The readers of an item stay open across seeks; a new item gets new ones.
    std::shared_ptr<const PlayerItem> item;
    std::unique_ptr<CompositionVideo> video;
    std::uint64_t started = 0;
    std::unique_lock lock(lock_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || generation_ != started; });
        if (stopping_) return;
        started = generation_;
        const bool newItem = item_ != item;
        item = item_;
        const double from = clock_;
        lock.unlock();
        if (newItem) {
            video.reset();
            if (item) video = std::make_unique<CompositionVideo>(item->composition, item->clipTracks, item->state, item->decodeEdge);
        }
        if (video) composeFrom(*video, *item, started, from);
        lock.lock();
    }
}

void Player::composeFrom(CompositionVideo& video, const PlayerItem& item, std::uint64_t generation, double from)
{
    const double fps = fpsOf(item);
    // Pictures sit on the frame grid (but for a paused first one, see below);
    // the first is the one on screen at `from`.
    const std::int64_t last = lastFrame(item.duration, fps);
    // The first picture also opens the decoders and decodes from a key frame
    // to its own; the pictures after it pay neither, so its time says nothing
    // of how far ahead playing must compose.
    bool first = true;
    Measured measured;
    double catchUpUntil = -1;  // output time
    double startClock = 0;
    bool wasPlaying = false;
    for (auto k = std::min(frameAt(from, fps), last);; ++k) {
        media::ReadPace pace = media::ReadPace::exact;
        // Paused, the picture on screen is the playhead's own moment, not the
        // start of the frame it falls in: an item that begins at the playhead,
        // between two frames of the grid, is in it.
        bool pausedAtClock = false;
        {
            std::unique_lock lock(lock_);
            changed_.wait(lock, [&] { return generation_ != generation || queue_.size() < queueCapacity; });
            if (generation_ != generation) return;
            const std::int64_t next = k;
            k = nextPicture(k, last, fps, measured);
            if (double(k) / fps >= item.duration && k > 0) {
                composedAll_ = true;
                changed_.notify_all();
                return;
            }
            startClock = clock_;
            wasPlaying = rate_ > 0 && !stepped_;
            pausedAtClock = first && rate_ <= 0 && k == frameAt(from, fps);
            // Skipping pictures, the player has fallen behind the clock: the
            // sources are decoded only as far as other pictures need them,
            // as decoding every frame is what it could not keep up with (a
            // 4K recording at 60 frames a second). It goes on so for a
            // while after: catching up makes pictures cheap, and going back
            // to decoding every frame at once would only fall behind again.
            if (wasPlaying && k > next) catchUpUntil = double(k) / fps + catchUpSeconds;
            if (wasPlaying) pace = double(k) / fps < catchUpUntil ? media::ReadPace::catchingUp : media::ReadPace::playing;
        }
        const double time = pausedAtClock ? from : double(k) / fps;
        QImage image = video.frame(time, item.frameSize, pace);  // composed without the lock
        if (item.composed) item.composed(time);
        std::lock_guard guard(lock_);
        if (generation_ != generation) return;
        // The cost that matters is how far the sound moved meanwhile: that is
        // where the clock will be when the next picture is done. Paused, or
        // with the clock waiting for each picture, it moves by other rules.
        if (!std::exchange(first, false) && wasPlaying && rate_ > 0 && !stepped_)
            learnComposeTime(time, (clock_ - startClock) / rate_, measured);
        queue_.push_back({time, std::move(image)});
        changed_.notify_all();
    }
}

// Picture k, unless the clock will have left it by the time it is composed:
// then the first picture after it that will still be on screen when it is
// done, and those passed over are dropped. What a picture costs depends on
// where it is (a title card costs far more than the video around it), so
// each candidate is judged by the cost learned for its own stretch. Half a
// frame more lets a picture that takes a little longer than usual still
// arrive in time.
//
// A cost learned on an earlier run may be stale: learned while the machine
// was busy, or before a card's pages were drawn ahead. Passing over a whole
// stretch on such a cost would never measure it again, so a stretch not yet
// measured on this run gets one picture, aimed as if its cost were unknown.
// A stretch that is dear indeed shows that one picture late, as on the
// first run, and its cost is then known again for the rest of the run.
std::int64_t Player::nextPicture(std::int64_t k, std::int64_t last, double fps, const Measured& measured)
{
    if (rate_ <= 0 || k > last) return k;
    const double unknown = cheapestComposeSeconds();
    // The first picture still on screen when one costing `seconds` is done.
    const auto firstInTime = [&](double seconds) { return frameAt(clock_ + rate_ * seconds + 0.5 / fps, fps); };
    const auto stretchOfFrame = [&](std::int64_t j) { return stretchOf(double(j) / fps); };
    auto due = std::max(k, std::min(frameAt(clock_, fps), last));
    auto stretchStart = due;
    while (!stepped_ && due < last && firstInTime(composeSecondsAt(double(due) / fps, unknown)) > due) {
        if (stretchOfFrame(due + 1) != stretchOfFrame(due)) {
            const auto probe = std::max(stretchStart, firstInTime(unknown));
            if (!measured.contains(stretchOfFrame(due)) && probe <= due) {
                due = probe;
                break;
            }
            stretchStart = due + 1;
        }
        ++due;
    }
    dropped_ += due - k;
    return due;
}

double Player::composeSecondsAt(double time, double unknown) const
{
    const auto known = stretchComposeSeconds_.find(stretchOf(time));
    return known != stretchComposeSeconds_.end() ? known->second : unknown;
}

// What a stretch not composed yet is taken to cost: the least any stretch
// costs. Guessed short, its first picture shows a little behind the sound;
// guessed at the cost of a title card just played, it would be aimed that
// far ahead, and the card would stay on screen that long past its end.
double Player::cheapestComposeSeconds() const
{
    if (stretchComposeSeconds_.empty()) return cheapestForgotten_;
    double cheapest = stretchComposeSeconds_.begin()->second;
    for (const auto& [stretch, seconds] : stretchComposeSeconds_) cheapest = std::min(cheapest, seconds);
    return cheapest;
}

// Each estimate follows each picture halfway, slower or faster alike: a
// picture that comes late still shows, just behind the sound, and one that
// comes early waits for the sound with the screen unchanged, so guessing
// short costs no more than guessing long. A sound device moves the clock in
// bursts; the estimates smooth them out. A stretch's first picture of a run
// is taken as it is: what it cost on an earlier run may no longer hold (the
// machine was busy then, or a title card's pages have since been drawn ahead
// into a cache), and halfway towards it would aim the rest of the stretch
// far too far ahead.
void Player::learnComposeTime(double time, double seconds, Measured& measured)
{
    const std::int64_t stretch = stretchOf(time);
    double& cost = stretchComposeSeconds_.try_emplace(stretch, seconds).first->second;
    cost = measured.insert(stretch).second ? seconds : cost + (seconds - cost) * 0.5;
}

void Player::forgetComposeCosts()
{
    std::lock_guard guard(lock_);
    forgetCosts();
}

// The cheapest picture stays the guess for what is not known again yet: no
// picture costs nothing, and one guessed at nothing shows its whole cost
// behind the sound.
void Player::forgetCosts()
{
    if (!stretchComposeSeconds_.empty()) cheapestForgotten_ = cheapestComposeSeconds();
    stretchComposeSeconds_.clear();
}

double Player::duration() const
{
    std::lock_guard guard(lock_);
    return item_ ? item_->duration : 0;
}

media::AudioBuffer Player::pullSound(std::int64_t frames)
{
    std::unique_lock lock(lock_);
    media::AudioBuffer out(format_, std::max<std::int64_t>(frames, 0));
    if (!item_ || rate_ <= 0 || frames <= 0) return out;
    const double remaining = item_->duration - clock_;
    if (remaining <= 0) {
        rate_ = 0;  // the end stops playback by itself
        return out;
    }
    // Consecutive pulls at normal speed read on without seeking.
    if (mixer_->position() != std::llround(clock_ * format_.sampleRate)) mixer_->seek(clock_);
    if (rate_ == 1) {
        out = mixer_->render(frames);
    } else {
        squeeze(mixer_->render(static_cast<std::int64_t>(std::ceil(double(frames) * rate_)) + 1), out, rate_);
    }
    clock_ = std::min(clock_ + double(frames) * rate_ / format_.sampleRate, item_->duration);
    lock.unlock();
    changed_.notify_all();
    return out;
}

void Player::squeeze(const media::AudioBuffer& source, media::AudioBuffer& out, double rate)
{
    // The sound of `frames × rate` frames of the timeline in `frames`
    // (linear interpolation; the pitch follows the rate).
    const std::int64_t frames = out.frameLength();
    for (std::size_t c = 0; c < out.planes.size(); ++c)
        for (std::int64_t i = 0; i < frames; ++i) {
            const double at = double(i) * rate;
            const auto j = static_cast<std::size_t>(at);
            const double f = at - double(j);
            const auto& s = source.planes[c];
            out.planes[c][std::size_t(i)] = float(s[j] * (1 - f) + s[std::min(j + 1, s.size() - 1)] * f);
        }
}

QImage Player::takeFrame(std::unique_lock<std::mutex>& lock, bool wait)
{
    const std::uint64_t generation = generation_;
    for (;;) {
        // Pictures behind the clock make room for the worker as they go; one
        // that was never on screen counts as dropped.
        bool popped = false;
        const auto pop = [&] {
            if (queue_.front().image.cacheKey() != shown_.image.cacheKey()) ++dropped_;
            queue_.pop_front();
            popped = true;
        };
        while (queue_.size() > 1 && queue_[1].time <= clock_ + 1e-9) pop();
        // The newest finished picture the sound has reached shows, even one
        // that came after its time: when composing is slower than real time
        // every picture is late, and dropping them all would freeze the screen.
        if (!queue_.empty() && queue_.front().time <= clock_ + 1e-9) {
            shown_ = queue_.front();
            if (queue_.size() > 1 || composedAll_) {
                queue_.pop_front();
                popped = true;
            }
        } else if (shown_.image.isNull() && !queue_.empty() && rate_ <= 0) {
            // Paused before the first picture's time. While playing, a
            // picture composed ahead waits for the sound to reach it.
            shown_ = queue_.front();
        }
        if (popped) changed_.notify_all();
        // The picture for the clock is known once a later one exists or
        // every picture has been composed.
        const bool known = !queue_.empty() && (queue_.back().time > clock_ + 1e-9 || composedAll_);
        if (!wait || known || composedAll_ || !item_ || generation_ != generation) break;
        changed_.wait(lock);
    }
    return shown_.image;
}

QImage Player::currentFrame()
{
    std::unique_lock lock(lock_);
    return takeFrame(lock, false);
}

QImage Player::waitForFrame()
{
    std::unique_lock lock(lock_);
    stepped_ = true;
    return takeFrame(lock, true);
}

std::int64_t Player::droppedFrames() const
{
    std::lock_guard guard(lock_);
    return dropped_;
}

}  // namespace vt
