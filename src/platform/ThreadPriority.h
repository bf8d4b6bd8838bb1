#pragma once
// Threads ranked by what a user waits for. The window's thread keeps the
// priority the program starts with; below it comes the picture the preview
// shows for the playhead (a seek's, an edit's); below that, work nobody
// watches as it happens (transcription, face tracking, filmstrips, previews
// of looks, an export). On a busy or small machine each waits for the ones
// above it; alone on the machine, any of them runs at full speed.

namespace vt::ThreadPriority {

enum class Rank {
    preview,     // composing the preview's pictures, rebuilding what it plays
    background,  // long or unwatched work
};

// Lowers the calling thread to `rank`, unless it already runs that low or
// lower: a thread the program does not own the rights to raise again keeps
// the lowest rank it was given. Threads it starts afterwards begin at the
// same rank. Failure leaves the priority as it was.
void lowerTo(Rank rank);

}  // namespace vt::ThreadPriority
