#pragma once
// A small file the program takes for its speech model while it lives, so
// that tests can serve, download and install "the" model without its
// hundreds of megabytes. For test programs that link the speech library.

#include "platform/net/Sha1.h"
#include "speech/WhisperTranscriber.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vt::test {

// A few bytes that start as a whisper.cpp model does; enough for every check
// but loading it. whisper.cpp takes the bytes after the magic for sizes
// without checking them, so they are a tiny model's sizes and then a filter
// bank of -1 by 1 values, which it refuses at once, the same way every run.
// (Arbitrary bytes left the filter bank's sizes unread, so uninitialised:
// some runs failed at once, others built a vocabulary of a billion entries.)
inline std::string modelLookalikeBytes(const std::string& filler = "stand-in")
{
    const std::int32_t header[] = {51864, 1500, 384, 6, 4, 448, 384, 6, 4, 80, 1, /* filters */ -1, 1};
    std::string bytes = "lmgg";
    for (const std::int32_t value : header)
        for (int shift = 0; shift < 32; shift += 8) bytes += char((std::uint32_t(value) >> shift) & 0xff);
    return bytes + filler;
}

inline std::filesystem::path writeModelLookalike(const std::filesystem::path& out, const std::string& filler = "stand-in")
{
    writeFile(out, modelLookalikeBytes(filler));
    return out;
}

class StandInModel {
public:
    // Expects `file`'s size and digest from now on, fetched from `remote`.
    explicit StandInModel(std::filesystem::path file, std::string remote = "http://127.0.0.1:1/unreachable")
        : file_(std::move(file))
    {
        const auto sha1 = net::fileSha1(file_);
        if (!sha1) throw std::runtime_error("cannot read " + file_.string());
        WhisperTranscriber::setStandInModel(WhisperTranscriber::ModelFile{std::move(remote), std::filesystem::file_size(file_), *sha1});
    }
    ~StandInModel() { WhisperTranscriber::setStandInModel(std::nullopt); }
    StandInModel(const StandInModel&) = delete;
    StandInModel& operator=(const StandInModel&) = delete;

    // Puts a copy at the model path, as a finished download would.
    void install() const
    {
        std::filesystem::create_directories(WhisperTranscriber::modelPath().parent_path());
        std::filesystem::copy_file(file_, WhisperTranscriber::modelPath(), std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path file_;
};

}  // namespace vt::test
