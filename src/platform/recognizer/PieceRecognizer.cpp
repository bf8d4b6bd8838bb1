#include "platform/recognizer/PieceRecognizer.h"

#include "platform/recognizer/RecognizerError.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace vt::recognizer {

namespace {

constexpr double shortestShareSeconds = 5;
constexpr double longestPieceSeconds = 60;
constexpr std::size_t piecesPerDecoder = 2;
constexpr std::size_t openingSamples = 60 * recognizerSampleRate;
constexpr std::size_t precedingSamples = 15 * recognizerSampleRate;

// Where a decoder's normalisation starts for a piece: from the 15 s before
// it, which is about where one decoder going through it all would have
// adapted to. A piece that starts sooner has too little sound before it, and
// goes by the recording's first minute, as the first piece does.
std::span<const std::int16_t> normalisationSound(std::span<const std::int16_t> audio, std::size_t start)
{
    if (start < precedingSamples) return audio.first(std::min(openingSamples, audio.size()));
    return audio.subspan(start - precedingSamples, precedingSamples);
}

// Stops the decoders and waits for them on every way out.
struct Crew {
    std::vector<std::thread> threads;
    std::atomic<bool> abort{false};
    ~Crew()
    {
        abort = true;
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }
};

// Whether the sound from `from` to `end` goes into at most `pieces` pieces of
// at most `longest` samples cut at `pauses`. Each piece running to the last
// pause within that length takes the fewest; and the later `from`, the fewer.
bool fitsIn(std::span<const std::size_t> pauses, std::size_t from, std::size_t end, std::size_t longest, std::size_t pieces)
{
    auto next = std::upper_bound(pauses.begin(), pauses.end(), from);
    for (std::size_t used = 1; end - from > longest; ++used) {
        const auto beyond = std::upper_bound(next, pauses.end(), from + longest);
        if (beyond == next || used == pieces) return false;
        next = beyond;
        from = *std::prev(beyond);
    }
    return true;
}

}  // namespace

PieceRecognizer::PieceRecognizer(const SpeechModel& model, std::size_t decoders)
    : model_(model), decoderCount_(std::max<std::size_t>(decoders, 1))
{
    decoders_.push_back(std::make_unique<SphinxRecognizer>(model_));
}

PieceRecognizer::~PieceRecognizer() = default;

std::size_t PieceRecognizer::decodersFor(std::size_t samples, std::size_t decoders)
{
    const double seconds = double(samples) / recognizerSampleRate;
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(seconds / shortestShareSeconds)), 1, std::max<std::size_t>(decoders, 1));
}

std::size_t PieceRecognizer::pieceCount(std::size_t samples, std::size_t decoders)
{
    const std::size_t used = decodersFor(samples, decoders);
    if (used <= 1) return 1;
    const double seconds = double(samples) / recognizerSampleRate;
    return std::max(piecesPerDecoder * used, static_cast<std::size_t>(std::lround(seconds / longestPieceSeconds)));
}

std::vector<std::size_t> PieceRecognizer::dispatchOrder(std::span<const std::size_t> lengths, std::size_t decoders)
{
    std::vector<std::size_t> order(lengths.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t last = std::min(order.size(), piecesPerDecoder * std::max<std::size_t>(decoders, 1));
    std::stable_sort(order.end() - std::ptrdiff_t(last), order.end(), [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
    return order;
}

std::vector<std::size_t> PieceRecognizer::pieceStarts(std::span<const std::int16_t> audio, std::size_t pieces)
{
    if (pieces <= 1) return {0};
    // Pieces start where one decoder going through it all would start a
    // phrase after a pause: each piece then falls into the same phrases.
    const std::vector<std::size_t> pauses = SphinxRecognizer::pauseCuts(audio);
    const std::size_t end = audio.size();
    // The decoders finish no sooner than the longest piece, so first the
    // shortest longest piece that the pauses allow.
    std::size_t low = end / pieces, longest = end;
    while (low < longest) {
        const std::size_t mid = low + (longest - low) / 2;
        if (fitsIn(pauses, 0, end, mid, pieces)) longest = mid;
        else low = mid + 1;
    }
    // Then each cut at the pause nearest an even share of what is left, of
    // those after which the rest still fits: a long stretch without a pause
    // lengthens its own piece only, and the other pieces keep to their share
    // (where there are more pieces than decoders, short pieces are what lets
    // the decoders finish together).
    std::vector<std::size_t> starts{0};
    while (starts.size() < pieces) {
        const std::size_t from = starts.back(), after = pieces - starts.size();
        const auto first = std::upper_bound(pauses.begin(), pauses.end(), from);
        const auto last = std::upper_bound(first, pauses.end(), from + longest);
        const auto usable = std::partition_point(first, last, [&](std::size_t at) { return !fitsIn(pauses, at, end, longest, after); });
        if (usable == last) break;  // the rest fits in this piece and has no pause
        const std::size_t share = from + (end - from) / (after + 1);
        auto cut = std::lower_bound(usable, last, share);
        if (cut == last || (cut != usable && share - *std::prev(cut) < *cut - share)) cut = std::prev(cut);
        starts.push_back(*cut);
    }
    return starts;
}

PieceRecognizer::Results::Results(std::vector<std::size_t> lengths)
    : lengths_(std::move(lengths)), done_(lengths_.size()), heard_(lengths_.size(), 0)
{
    for (std::size_t length : lengths_) total_ += length;
}

void PieceRecognizer::Results::advance(std::size_t p, std::size_t samples)
{
    std::lock_guard lock(mutex_);
    // The last sample is heard once the piece is finished: the share of the
    // whole reaches 1 only at the end.
    const std::size_t heard = std::min(samples, lengths_[p] > 0 ? lengths_[p] - 1 : 0);
    if (done_[p] || heard <= heard_[p]) return;
    decoded_ += heard - heard_[p];
    heard_[p] = heard;
    ++reports_;
    ready_.notify_all();
}

void PieceRecognizer::Results::finish(std::size_t p, std::vector<Utterance> utterances)
{
    std::lock_guard lock(mutex_);
    done_[p] = std::move(utterances);
    decoded_ += lengths_[p] - heard_[p];
    heard_[p] = lengths_[p];
    ++finished_;
    ready_.notify_all();
}

void PieceRecognizer::Results::fail(std::exception_ptr failure)
{
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    ready_.notify_all();
}

std::exception_ptr PieceRecognizer::Results::failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

std::size_t PieceRecognizer::Results::reports() const
{
    std::lock_guard lock(mutex_);
    return reports_;
}

std::optional<PieceRecognizer::Results::Batch> PieceRecognizer::Results::next()
{
    std::unique_lock lock(mutex_);
    if (nextOut_ == done_.size()) return std::nullopt;
    ready_.wait(lock, [&] { return failure_ || finished_ != toldFinished_ || decoded_ != toldHeard_; });
    if (failure_) return std::nullopt;
    toldFinished_ = finished_;
    toldHeard_ = decoded_;
    Batch batch;
    batch.decoded = total_ > 0 ? double(decoded_) / double(total_) : 1.0;
    while (nextOut_ < done_.size() && done_[nextOut_]) batch.pieces.push_back(std::move(*done_[nextOut_++]));
    return batch;
}

void PieceRecognizer::recognize(std::span<const std::int16_t> audio, const Delivery& deliver, const std::atomic<bool>& stop,
                                const Progress& progress)
{
    const std::vector<std::size_t> starts = pieceStarts(audio, pieceCount(audio.size(), decoderCount_));
    const std::size_t pieces = starts.size();
    const std::size_t workers = std::min(decodersFor(audio.size(), decoderCount_), pieces);
    std::vector<std::size_t> lengths(pieces);
    for (std::size_t p = 0; p < pieces; ++p) lengths[p] = (p + 1 < pieces ? starts[p + 1] : audio.size()) - starts[p];
    const std::vector<std::size_t> order = dispatchOrder(lengths, workers);
    while (decoders_.size() < workers) decoders_.push_back(nullptr);

    Results results(lengths);
    std::atomic<std::size_t> nextPiece{0};
    Crew crew;

    const auto work = [&](std::size_t index) {
        try {
            auto& decoder = decoders_[index];
            if (!decoder) decoder = std::make_unique<SphinxRecognizer>(model_);
            decoder->setInterruption([&] { return stop.load() || crew.abort.load(); });
            for (std::size_t next = nextPiece++; next < pieces; next = nextPiece++) {
                const std::size_t p = order[next], end = starts[p] + lengths[p];
                decoder->restartAt(static_cast<std::int64_t>(starts[p]));
                decoder->setHeard([&results, p, start = starts[p]](std::int64_t sample) {
                    results.advance(p, static_cast<std::size_t>(sample) - start);
                });
                decoder->normaliseTo(normalisationSound(audio, starts[p]));
                std::vector<Utterance> utterances = decoder->add(audio.subspan(starts[p], end - starts[p]));
                for (auto& last : decoder->finish()) utterances.push_back(std::move(last));
                results.finish(p, std::move(utterances));
            }
            decoder->setInterruption(nullptr);
            decoder->setHeard(nullptr);
        } catch (...) {
            crew.abort = true;
            results.fail(std::current_exception());
        }
    };
    for (std::size_t i = 0; i < workers; ++i) crew.threads.emplace_back(work, i);

    while (auto batch = results.next()) {
        if (progress) progress(batch->decoded);
        for (auto& piece : batch->pieces) deliver(std::move(piece));
    }
    for (auto& t : crew.threads) t.join();
    heardReports_ = results.reports();
    if (const auto failure = results.failure()) std::rethrow_exception(failure);
}

}  // namespace vt::recognizer
