#pragma once
// A whole recording decoded on every usable core. The sound is cut at pauses
// into pieces of about equal length (the longest as short as the pauses
// allow, the others near an even share of the rest), two for each decoder
// that the recording keeps busy, or fewer where it has few pauses. Each piece
// goes to the next free decoder, in time order except the last two rounds,
// which go longest first so that the decoders finish together: a phrase's
// cost varies with what is said, and a decoder left with a long one at the
// end would keep the rest waiting. The utterances come back in time order
// with times from the start of the recording. Pieces are cut only where one
// decoder would end a phrase at a pause (silence found from the sound's
// energy, cut 0.15 s into a pause of at least 0.3 s), so no word is cut and
// each piece falls into the phrases a single decoder would hear; where speech
// runs on without a pause there is simply no cut.
//
// Each piece starts a new run of its decoder, which forgets what it heard
// before (its noise estimate included), and starts its normalisation from the
// 15 s before the piece, or, for the pieces of the first 15 s, from the
// recording's first minute (a few seconds are too little to go by). So a
// piece is heard the same whichever decoder takes it, and much as one decoder
// going through the whole recording would hear it.
//
// Each decoder loads its own copy of the model: a PocketSphinx decoder and
// its language model keep search state while they score, so no two threads
// may share either. Decoders are kept for the recognizer's lifetime.
//
// One calling thread at a time; the decoders run on threads of their own.

#include "platform/UsableCores.h"
#include "platform/recognizer/SphinxRecognizer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace vt::recognizer {

class PieceRecognizer {
public:
    // Loads the first decoder; throws RecognizerError(unavailable) when the
    // model cannot be loaded. `decoders` is the most that run at once; each
    // further decoder is loaded on its own thread when a recording has a
    // piece for it (about 95 MB each).
    explicit PieceRecognizer(const SpeechModel& model, std::size_t decoders = usableCores());
    ~PieceRecognizer();
    PieceRecognizer(const PieceRecognizer&) = delete;
    PieceRecognizer& operator=(const PieceRecognizer&) = delete;

    using Delivery = std::function<void(std::vector<Utterance>)>;
    // The share of the sound decoded so far, 0 to 1.
    using Progress = std::function<void(double decoded)>;

    // Decodes 16 kHz audio. `deliver` is called on the calling thread with
    // each piece's utterances, in time order, once every earlier piece has
    // been delivered; `progress`, before that, with the share of all pieces
    // heard so far, as the decoders go through their pieces, whatever their
    // place: a piece being decoded moves it as well as a finished one, and
    // it rises to 1 only when the last piece is done. Throws RecognizerError:
    // cancelled when `stop` became true (it is looked at while decoding),
    // unavailable when a further decoder cannot be loaded, or what `deliver`
    // or `progress` throws; the decoders have stopped by then.
    void recognize(std::span<const std::int16_t> audio, const Delivery& deliver, const std::atomic<bool>& stop,
                   const Progress& progress = {});

    // What the decoders hand in, a piece at a time in any order, and what the
    // calling thread takes out. Exposed for tests.
    class Results {
    public:
        explicit Results(std::vector<std::size_t> lengths);
        // A decoder's thread: the first `samples` of piece `p` are heard;
        // the piece counts as short of its end until it is finished.
        void advance(std::size_t p, std::size_t samples);
        // A decoder's thread: piece `p` is decoded.
        void finish(std::size_t p, std::vector<Utterance> utterances);
        // A decoder's thread: decoding failed; the first failure is kept.
        void fail(std::exception_ptr failure);
        std::exception_ptr failure() const;
        // How often a decoder told of more of a piece heard before its end.
        std::size_t reports() const;

        struct Batch {
            double decoded = 0;                          // share of the sound decoded, 0 to 1
            std::vector<std::vector<Utterance>> pieces;  // those now in time order, to go out next
        };
        // The calling thread: waits until more is heard than it has been
        // told of; none once every piece has gone out, or on a failure.
        std::optional<Batch> next();

    private:
        mutable std::mutex mutex_;
        std::condition_variable ready_;
        std::vector<std::size_t> lengths_;
        std::vector<std::optional<std::vector<Utterance>>> done_;
        std::vector<std::size_t> heard_;  // samples of each piece heard
        std::size_t total_ = 0;      // samples of all pieces
        std::size_t decoded_ = 0;    // samples of all pieces heard
        std::size_t finished_ = 0;   // pieces decoded
        std::size_t reports_ = 0;    // advances that moved the share
        // Samples heard and pieces decoded when next() last returned.
        std::size_t toldHeard_ = 0;
        std::size_t toldFinished_ = 0;
        std::size_t nextOut_ = 0;    // the first piece not handed out yet
        std::exception_ptr failure_;
    };

    // How often, in the last recognize(), a decoder told of more heard within
    // a piece: what the calling thread coalesces into its progress calls.
    std::size_t heardReports() const { return heardReports_; }

    // ---- the plan, exposed for tests --------------------------------------

    // How many of `decoders` decoders `samples` of audio keeps busy: one for
    // each 5 s, at least 1.
    static std::size_t decodersFor(std::size_t samples, std::size_t decoders);
    // How many pieces `samples` of audio make for `decoders` decoders: two
    // for each decoder it keeps busy, and pieces of at most about a minute
    // for long recordings, so that progress moves; a single piece when it
    // keeps only one decoder busy.
    static std::size_t pieceCount(std::size_t samples, std::size_t decoders);
    // The order in which pieces of `lengths` samples go to `decoders`
    // decoders: in time order, but the last two for each decoder longest
    // first (ties in time order).
    static std::vector<std::size_t> dispatchOrder(std::span<const std::size_t> lengths, std::size_t decoders);
    // Where the pieces begin (the first at 0): at most `pieces` phrase ends
    // at pauses, chosen so that the longest piece is as short as the pauses
    // allow, and each cut, within that, nearest an even share of the sound
    // left. Fewer when the sound has too few pauses.
    static std::vector<std::size_t> pieceStarts(std::span<const std::int16_t> audio, std::size_t pieces);

private:
    SpeechModel model_;
    std::size_t decoderCount_;
    std::vector<std::unique_ptr<SphinxRecognizer>> decoders_;
    std::size_t heardReports_ = 0;
};

}  // namespace vt::recognizer
