#pragma once
// Internal to the media folder: how long a file really is. A recording cut
// off part-way (a recorder that stopped or crashed, a partial copy) keeps
// the header of the whole, which states a length the file no longer holds;
// its length is then where its last packets end, found by reading the end
// of what it does hold.

#include "platform/media/FFmpeg.h"

#include <vector>

namespace vt::media::ff {

struct FileLength {
    double stated = 0;  // seconds, as the header states (or FFmpeg estimates) them; 0 when unknown
    double held = 0;    // seconds the file holds: `stated`, unless it ends early
    // Where each stream's packets end, in seconds; negative when the end of
    // the file was not read or held no packet of that stream.
    std::vector<double> streamEnds;

    // The file ends clearly before its stated length.
    bool endsEarly() const;
    // Where stream `index` ends: its stated end, or, in a file that ends
    // early, where its packets end (never past what the file holds).
    double streamEnd(const AVFormatContext* input, int index) const;
};

// Reads the end of an opened file when its length needs checking (not for
// files whose index already shows they are whole). The input's read
// position is left near its end: seek before decoding from it.
FileLength lengthOf(AVFormatContext* input);

}  // namespace vt::media::ff
