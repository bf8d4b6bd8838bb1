// The recognizer decoding a recording in pieces on several decoders: where it
// cuts, and that it hears as well as one decoder going through it all.

#include "platform/recognizer/FileRecognizer.h"
#include "platform/recognizer/PieceRecognizer.h"
#include "platform/recognizer/RecognizerError.h"
#include "platform/recognizer/SpeechModels.h"
#include "support/SpokenAudio.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <optional>
#include <random>

using namespace vt;
using namespace vt::recognizer;

namespace {

constexpr double rate = recognizerSampleRate;

// What the recognizer hears, with the checks that come with any decode:
// words in time order, inside the audio, delivered piece after piece, and
// the share decoded rising to the whole.
std::vector<std::string> decode(const std::vector<std::int16_t>& audio, std::size_t decoders)
{
    PieceRecognizer recognizer(*findModel("en-US"), decoders);
    std::vector<std::string> heard;
    double previousStart = 0;
    std::vector<double> decoded;
    const std::atomic<bool> stop{false};
    recognizer.recognize(
        audio,
        [&](std::vector<Utterance> utterances) {
            for (const auto& u : utterances) {
                EXPECT_GE(u.start, previousStart - 1e-9);
                previousStart = u.start;
                for (const auto& w : u.words) {
                    EXPECT_GE(w.start, u.start - 1e-9);
                    EXPECT_LE(w.end, double(audio.size()) / rate + 0.02);
                    heard.push_back(w.text);
                }
            }
        },
        stop, [&](double share) { decoded.push_back(share); });
    for (std::size_t i = 1; i < decoded.size(); ++i) EXPECT_GT(decoded[i], decoded[i - 1]) << "the share decoded only rises";
    EXPECT_FALSE(decoded.empty());
    if (!decoded.empty()) {
        EXPECT_DOUBLE_EQ(decoded.back(), 1.0);
    }
    return heard;
}

// Compares the split decode with `singleHeard`, what one decoder heard. The
// costly part, decoding the whole recording on one decoder, runs beside the
// split decode when the caller has not done it already.
void compare(const char* what, const std::vector<std::int16_t>& audio, const std::vector<std::string>& said, std::size_t decoders,
             std::optional<std::vector<std::string>> singleHeard = std::nullopt)
{
    const std::size_t pieces = PieceRecognizer::pieceStarts(audio, PieceRecognizer::pieceCount(audio.size(), decoders)).size();
    ASSERT_GT(pieces, 1u) << "the recording was not split";
    std::future<std::vector<std::string>> onOne;
    if (!singleHeard) onOne = std::async(std::launch::async, [&audio] { return decode(audio, 1); });
    const double split = test::wordErrorRate(said, decode(audio, decoders));
    const double single = test::wordErrorRate(said, singleHeard ? *singleHeard : onOne.get());
    std::printf("%s: word error rate %.3f with one decoder, %.3f in %zu pieces on %zu decoders\n", what, single, split, pieces,
                decoders);
    EXPECT_LE(split, single + 0.02);
}

// Tone bursts ("speech") with gaps of the given lengths between them, over
// faint noise; the bursts last 1.7 s, or as long as `lengths` says.
std::vector<std::int16_t> bursts(const std::vector<double>& gaps, const std::vector<double>& lengths = {})
{
    const auto burst = [&](std::size_t k) { return k < lengths.size() ? lengths[k] : 1.7; };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-60, 60);
    std::vector<std::int16_t> audio;
    const auto add = [&](double seconds, bool loud) {
        for (int i = 0; i < int(seconds * rate); ++i)
            audio.push_back(std::int16_t(noise(random) + (loud ? 8000 * std::sin(i * 0.2) : 0)));
    };
    add(burst(0), true);
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        add(gaps[k], false);
        add(burst(k + 1), true);
    }
    return audio;
}

}  // namespace

TEST(PieceRecognizer, PiecesAreTwoPerBusyDecoderAndAtMostAMinute)
{
    struct Case {
        double seconds;
        std::size_t decoders, busy, pieces;
    };
    for (const Case c : {Case{11, 8, 2, 4}, Case{3, 8, 1, 1}, Case{7, 8, 1, 1}, Case{60, 8, 8, 16}, Case{60, 2, 2, 4},
                         Case{180, 8, 8, 16}, Case{3600, 8, 8, 60}, Case{3600, 1, 1, 1}}) {
        const auto samples = std::size_t(c.seconds * rate);
        EXPECT_EQ(PieceRecognizer::decodersFor(samples, c.decoders), c.busy) << c.seconds << " s";
        EXPECT_EQ(PieceRecognizer::pieceCount(samples, c.decoders), c.pieces) << c.seconds << " s";
    }
}

// The decoders finish together only when the long pieces do not come last;
// a long recording keeps its time order, so that its words come in as it goes.
TEST(PieceRecognizer, TheLastTwoRoundsGoLongestFirst)
{
    struct Case {
        std::vector<std::size_t> lengths;
        std::size_t decoders;
        std::vector<std::size_t> order;
    };
    for (const Case& c : {Case{{3, 9, 4, 9}, 2, {1, 3, 2, 0}}, Case{{5, 1, 2, 8, 3, 7}, 2, {0, 1, 3, 5, 4, 2}},
                          Case{{4, 6}, 8, {1, 0}}, Case{{}, 8, {}}, Case{{5, 5, 5}, 1, {0, 1, 2}}})
        EXPECT_EQ(PieceRecognizer::dispatchOrder(c.lengths, c.decoders), c.order);
}

TEST(PieceRecognizer, CutsOnlyInsidePausesWithAMarginNearestTheirShare)
{
    // Gaps: one too short to count as a pause, then pauses of 0.5 s.
    const std::vector<double> gaps{0.2, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    const auto audio = bursts(gaps);
    const auto starts = PieceRecognizer::pieceStarts(audio, 4);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0], 0u);
    // Where the silences are, in samples.
    std::vector<std::pair<double, double>> silences;
    double t = 1.7;
    for (double gap : gaps) {
        silences.emplace_back(t * rate, (t + gap) * rate);
        t += gap + 1.7;
    }
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const double at = double(starts[k]);
        bool inside = false;
        for (const auto& [from, to] : silences) inside |= at >= from + 0.1 * rate && at <= to - 0.1 * rate;
        EXPECT_TRUE(inside) << "cut " << k << " at " << at / rate << " s is not well inside a pause";
        EXPECT_NEAR(at, double(audio.size()) * double(k) / 4, double(audio.size()) / 8);
        EXPECT_GT(starts[k], starts[k - 1]);
    }
    EXPECT_GT(double(starts[1]), silences[0].second) << "the 0.2 s gap is no pause";

    // Sound without a pause is never cut.
    EXPECT_EQ(PieceRecognizer::pieceStarts(bursts({0.1, 0.1, 0.1}), 3), std::vector<std::size_t>{0});
    // Nor is silence.
    EXPECT_EQ(PieceRecognizer::pieceStarts(std::vector<std::int16_t>(std::size_t(10 * rate), 0), 3), std::vector<std::size_t>{0});
    // Nor is nothing.
    EXPECT_EQ(PieceRecognizer::pieceStarts({}, 3), std::vector<std::size_t>{0});
}

// The decoders finish with the longest piece: of every way to cut at the
// pauses into at most so many pieces, the plan takes one whose longest piece
// is shortest.
TEST(PieceRecognizer, CutsSoThatTheLongestPieceIsAsShortAsThePausesAllow)
{
    struct Case {
        std::vector<double> speech;  // seconds of each run of speech, 0.5 s apart
        std::size_t pieces;
    };
    for (const Case& c : {Case{{6, 2, 2, 2, 7, 1, 1, 5, 3}, 3}, Case{{1, 1, 1, 9, 1, 1, 1, 1}, 4}, Case{{3, 8, 2, 2, 2, 2, 6, 1}, 4},
                          Case{{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 3}, Case{{4, 1, 1, 1, 1, 1, 1, 4}, 2}}) {
        const auto audio = bursts(std::vector<double>(c.speech.size() - 1, 0.5), c.speech);
        const auto pauses = SphinxRecognizer::pauseCuts(audio);
        ASSERT_EQ(pauses.size(), c.speech.size() - 1);
        const auto longest = [&](const std::vector<std::size_t>& starts) {
            std::size_t most = 0;
            for (std::size_t k = 0; k < starts.size(); ++k) most = std::max(most, (k + 1 < starts.size() ? starts[k + 1] : audio.size()) - starts[k]);
            return most;
        };
        std::size_t best = audio.size();
        for (unsigned mask = 0; mask < (1u << pauses.size()); ++mask) {
            if (std::size_t(std::popcount(mask)) >= c.pieces) continue;
            std::vector<std::size_t> starts{0};
            for (std::size_t k = 0; k < pauses.size(); ++k)
                if (mask & (1u << k)) starts.push_back(pauses[k]);
            best = std::min(best, longest(starts));
        }
        const auto starts = PieceRecognizer::pieceStarts(audio, c.pieces);
        EXPECT_LE(starts.size(), c.pieces);
        for (std::size_t k = 1; k < starts.size(); ++k) EXPECT_NE(std::find(pauses.begin(), pauses.end(), starts[k]), pauses.end());
        EXPECT_EQ(longest(starts), best) << c.pieces << " pieces of " << ::testing::PrintToString(c.speech);
    }
}

// A minute of speech without a pause, then short phrases: the long stretch
// must make a long piece, but the phrases after it still go into the other
// pieces at about their share, not into pieces as long as the longest.
TEST(PieceRecognizer, ALongStretchWithoutPausesLengthensOnlyItsOwnPiece)
{
    std::vector<double> speech(21, 2);
    speech[0] = 60;
    const auto audio = bursts(std::vector<double>(20, 0.5), speech);
    const auto starts = PieceRecognizer::pieceStarts(audio, 10);
    ASSERT_EQ(starts.size(), 10u);
    EXPECT_NEAR(double(starts[1]) / rate, 60.15, 0.05);
    const double share = double(audio.size() - starts[1]) / 9;
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : audio.size();
        EXPECT_LE(double(end - starts[k]), share + 2.5 * rate) << "piece " << k;
    }
}

// Pieces decoded at once finish in any order. Their words still go out in
// time order, but the share decoded is told as each piece finishes, so
// progress does not wait on the first piece.
TEST(PieceRecognizer, ProgressMovesAsEachPieceFinishesWhateverItsPlace)
{
    PieceRecognizer::Results results({10, 20, 30, 40});
    struct Step {
        std::size_t piece;         // the piece that finishes
        double decoded;            // the share told then
        std::vector<double> out;   // the pieces whose words go out then
    };
    const std::vector<Step> steps{{3, 0.4, {}}, {1, 0.6, {}}, {0, 0.7, {0, 1}}, {2, 1.0, {2, 3}}};
    std::mutex lock;
    std::condition_variable changed;
    std::size_t taken = 0;
    // The decoders, finishing one piece after each told share (capped, so a
    // faulty hand-out fails the test instead of hanging it).
    std::thread decoders([&] {
        for (std::size_t k = 0; k < steps.size(); ++k) {
            {
                std::unique_lock wait(lock);
                changed.wait_for(wait, vt::test::kHangCap, [&] { return taken >= k; });
            }
            Utterance u;
            u.start = double(steps[k].piece);
            results.finish(steps[k].piece, {u});
        }
    });
    std::vector<PieceRecognizer::Results::Batch> batches;
    while (auto batch = results.next()) {
        batches.push_back(std::move(*batch));
        std::lock_guard guard(lock);
        ++taken;
        changed.notify_all();
    }
    decoders.join();
    ASSERT_EQ(batches.size(), steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_DOUBLE_EQ(batches[k].decoded, steps[k].decoded) << "after piece " << steps[k].piece;
        std::vector<double> out;
        for (const auto& piece : batches[k].pieces) out.push_back(piece.front().start);
        EXPECT_EQ(out, steps[k].out) << "after piece " << steps[k].piece;
    }

    PieceRecognizer::Results failing({10, 10});
    failing.finish(1, {});
    failing.fail(std::make_exception_ptr(RecognizerError(RecognizerError::cancelled, "stopped")));
    EXPECT_FALSE(failing.next()) << "nothing more goes out after a failure";
    EXPECT_TRUE(failing.failure());
}

// A piece of a long talk takes seconds to decode: the share moves while it
// is heard, counts every piece's part, never goes back, and is whole only
// when the last piece is done.
TEST(PieceRecognizer, ProgressRisesWithinEachPieceAndIsWholeOnlyAtTheEnd)
{
    // The decoders of a decode on two decoders tell of many more shares than
    // its pieces. The calling thread may coalesce any number of them, so
    // what it passes on is held only to rising and being whole once, last.
    const auto audio = readRecognizerAudio(test::sharedFixture("speech-en-11s.wav"));
    const std::size_t pieces = PieceRecognizer::pieceStarts(audio, PieceRecognizer::pieceCount(audio.size(), 2)).size();
    ASSERT_GT(pieces, 1u);
    PieceRecognizer recognizer(*findModel("en-US"), 2);
    std::vector<double> told;
    const std::atomic<bool> stop{false};
    recognizer.recognize(audio, [](auto) {}, stop, [&](double decoded) { told.push_back(decoded); });
    EXPECT_GT(recognizer.heardReports(), 2 * pieces) << "the share moved only as pieces ended";
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(std::count(told.begin(), told.end(), 1.0), 1);
    EXPECT_EQ(told.back(), 1.0);

    PieceRecognizer::Results results({100, 100});
    const auto share = [&] {
        auto batch = results.next();
        return batch ? std::optional<double>(batch->decoded) : std::nullopt;
    };
    results.advance(0, 50);
    EXPECT_EQ(share(), 0.25);
    results.advance(1, 40);
    EXPECT_EQ(share(), 0.45);
    results.advance(1, 100);  // heard to its end, but not yet done
    EXPECT_EQ(share(), 149 / 200.0);
    results.advance(0, 30);  // behind what was heard: nothing changes
    results.finish(1, {});
    EXPECT_EQ(share(), 0.75);
    results.advance(1, 60);  // after the piece is done: nothing changes
    results.finish(0, {});
    EXPECT_EQ(share(), 1.0);
    EXPECT_FALSE(share());
}

TEST(PieceRecognizer, HearsTheRealRecordingFromItsFirstWordsAndAsWellInPieces)
{
    const auto audio = readRecognizerAudio(test::sharedFixture("speech-en-11s.wav"));
    // The decoder's normalisation starts from the recording's own sound, so
    // the opening words are heard too.
    const auto heard = decode(audio, 1);
    const std::vector<std::string> opening{"my", "fellow", "americans"};
    EXPECT_NE(std::search(heard.begin(), heard.end(), opening.begin(), opening.end()), heard.end());
    EXPECT_LE(test::wordErrorRate(test::realSpeechWords(), heard), 0.3);
    compare("real speech, 11 s", audio, test::realSpeechWords(), 4, heard);
}

TEST(PieceRecognizer, HearsSpokenFillersAsFillers)
{
    test::TempDir dir;
    const auto spoken = test::speakSentences(dir.path(), test::fillerSentences());
    const auto heard = decode(readRecognizerAudio(spoken.wav), 1);
    const int said = int(std::count_if(spoken.words.begin(), spoken.words.end(), [](const auto& w) { return w == "um" || w == "uh"; }));
    const int found = test::fillersHeard(spoken.words, heard);
    const double errors = test::wordErrorRate(spoken.words, heard);
    std::printf("generated speech with fillers: word error rate %.3f, fillers heard %d of %d\n", errors, found, said);
    EXPECT_GE(found, 3);
    EXPECT_LE(errors, 0.48);
}

// The costly one: about three minutes of speech decoded twice, at once.
TEST(PieceRecognizer, HearsATalkAsWellInPiecesAsInOne)
{
    test::TempDir dir;
    const auto talk = test::speakSentences(dir.path(), test::talkSentences());
    ASSERT_GT(talk.seconds, 150);
    compare("generated talk", readRecognizerAudio(talk.wav), talk.words, 8);
}

// The other decoders load on threads of their own: a model that cannot be
// loaded is still reported by the constructor, and neither that nor a
// recognizer dropped before it decodes leaves a load behind.
TEST(PieceRecognizer, AModelThatCannotBeLoadedIsReportedByTheConstructor)
{
    test::TempDir dir;
    std::FILE* garbage = std::fopen((dir / "broken.lm").c_str(), "w");
    ASSERT_TRUE(garbage);
    std::fputs("not a language model\n", garbage);
    std::fclose(garbage);
    SpeechModel broken = *findModel("en-US");
    broken.languageModel = dir / "broken.lm";
    SpeechModel incomplete = broken;
    incomplete.dictionary.reset();
    for (const SpeechModel& model : {broken, incomplete}) {
        try {
            PieceRecognizer recognizer(model, 4);
            ADD_FAILURE() << "a model that cannot be loaded was loaded";
        } catch (const RecognizerError& error) {
            EXPECT_EQ(error.code, RecognizerError::unavailable);
        }
    }
    PieceRecognizer unused(*findModel("en-US"), 3);
}

// A further decoder is loaded on its own thread: when it cannot be, the
// others are stopped and the load's error is what comes out, not the
// cancellation it causes. A delivery that throws stops them too. Either way
// the recognizer is fit for the next recording.
TEST(PieceRecognizer, AFailedRecognitionStopsEveryDecoderAndTheNextOneWorks)
{
    const auto audio = readRecognizerAudio(test::sharedFixture("speech-en-11s.wav"));
    ASSERT_GT(PieceRecognizer::decodersFor(audio.size(), 4), 1u);
    test::TempDir dir;
    SpeechModel model = *findModel("en-US");
    const auto installed = *model.languageModel;
    model.languageModel = dir / "language-model";
    std::filesystem::create_symlink(installed, *model.languageModel);
    PieceRecognizer recognizer(model, 4);
    const std::atomic<bool> stop{false};
    std::size_t words = 0;
    const auto count = [&](std::vector<Utterance> utterances) {
        for (const auto& u : utterances) words += u.words.size();
    };

    std::filesystem::remove(*model.languageModel);
    try {
        recognizer.recognize(audio, count, stop);
        ADD_FAILURE() << "a decoder that could not be loaded went unreported";
    } catch (const RecognizerError& error) {
        EXPECT_EQ(error.code, RecognizerError::unavailable);
    }

    std::filesystem::create_symlink(installed, *model.languageModel);
    struct Refused {};
    EXPECT_THROW(recognizer.recognize(audio, [](auto) { throw Refused{}; }, stop), Refused);

    words = 0;
    recognizer.recognize(audio, count, stop);
    EXPECT_GE(words, 15u);
}

// Decoders are kept from piece to piece and from one recording to the next:
// a new run must hear its sound as a newly loaded decoder would, whatever the
// decoder heard before (here loud hiss), or a piece's words would depend on
// which decoder took it.
TEST(PieceRecognizer, ARunHearsItsPieceAsANewDecoderWould)
{
    const auto audio = readRecognizerAudio(test::sharedFixture("speech-en-11s.wav"));
    const auto pauses = SphinxRecognizer::pauseCuts(audio);
    ASSERT_FALSE(pauses.empty());
    const std::size_t start = pauses[pauses.size() / 2];
    const auto hear = [&](SphinxRecognizer& decoder) {
        decoder.restartAt(std::int64_t(start));
        decoder.normaliseTo(std::span<const std::int16_t>(audio).first(start));
        std::vector<Utterance> heard = decoder.add(std::span<const std::int16_t>(audio).subspan(start));
        for (auto& last : decoder.finish()) heard.push_back(std::move(last));
        std::vector<std::pair<std::string, double>> words;
        for (const auto& u : heard)
            for (const auto& w : u.words) words.emplace_back(w.text, w.start);
        return words;
    };
    std::mt19937 random(3);
    std::normal_distribution<double> hiss(0, 6000);
    std::vector<std::int16_t> noise(std::size_t(10 * rate));
    for (auto& s : noise) s = std::int16_t(std::clamp(hiss(random), -32000.0, 32000.0));
    SphinxRecognizer fresh(*findModel("en-US")), used(*findModel("en-US"));
    used.restartAt(0);
    used.normaliseTo(noise);
    used.add(std::span<const std::int16_t>(noise));
    used.finish();
    const auto heard = hear(fresh);
    EXPECT_GE(heard.size(), 10u);
    EXPECT_EQ(hear(used), heard);
}

TEST(PieceRecognizer, StopsMidPhraseAndDecodesAgainAfterwards)
{
    const auto audio = readRecognizerAudio(test::sharedFixture("speech-en-11s.wav"));
    // Asked while the first phrase is decoded, the interruption stops it.
    SphinxRecognizer one(*findModel("en-US"));
    int asked = 0;
    one.setInterruption([&] { return ++asked > 3; });
    try {
        one.add(std::span<const std::int16_t>(audio));
        ADD_FAILURE() << "the decode was not interrupted";
    } catch (const RecognizerError& error) {
        EXPECT_EQ(error.code, RecognizerError::cancelled);
    }
    EXPECT_EQ(asked, 4);

    PieceRecognizer recognizer(*findModel("en-US"), 2);
    std::atomic<bool> stop{true};
    int delivered = 0;
    try {
        recognizer.recognize(audio, [&](auto) { ++delivered; }, stop);
        ADD_FAILURE() << "a stopped recognition finished";
    } catch (const RecognizerError& error) {
        EXPECT_EQ(error.code, RecognizerError::cancelled);
    }
    EXPECT_EQ(delivered, 0);
    stop = false;
    std::size_t words = 0;
    recognizer.recognize(audio, [&](std::vector<Utterance> utterances) { for (const auto& u : utterances) words += u.words.size(); }, stop);
    EXPECT_GE(words, 15u);
}
