#pragma once
// Threads ranked by what a user waits for. The window's thread keeps the
// priority the program starts with; below it comes the picture the preview
// shows for the playhead (a seek's, an edit's); below that, work nobody
// watches as it happens (transcription, face tracking, filmstrips, previews
// of looks, an export). On a busy or small machine each gets a small share
// of the processor beside the ones above it; alone on the machine, any of
// them runs at full speed.

namespace vt::ThreadPriority {

enum class Rank {
    preview,     // composing the preview's pictures, rebuilding what it plays
    background,  // long or unwatched work
};

// Lowers the calling thread to `rank`, unless it already runs that low or
// lower. A program without privileges cannot raise a thread again, so a
// pooled thread keeps the lowest rank any of its jobs gave it: lower only
// threads whose every job ranks so, and never one of Qt's own pool, on which
// Qt paints for the window. Threads it starts afterwards begin at its rank;
// so a thread still at the window's rank first gives Qt's pool all its
// threads, to keep. Failure leaves the priority as it was.
void lowerTo(Rank rank);

}  // namespace vt::ThreadPriority
