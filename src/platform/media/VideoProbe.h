#pragma once
// What a video file says about its video track, the one a player shows (the
// default track before others, never cover art): displayed size, display
// rotation, frame rate, length and whether the picture is HDR. Plain
// numbers; the model turns them into its own record. Lengths are what the
// file holds: a file cut short of the length its header states is as long
// as its last packets, and says what it states.

#include <filesystem>
#include <optional>

namespace vt::media {

struct VideoTrackFacts {
    int width = 0;               // displayed pixels (the coded width stretched by the sample aspect ratio), before rotation
    int height = 0;
    int rotation = 0;            // clockwise quarter turns to show the picture upright: 0, 90, 180 or 270
    double nominalFrameRate = 0; // average frames per second as stored; 0 when the file states none
    double fileDuration = 0;     // seconds, the whole file
    std::optional<double> statedDuration;  // seconds the header states, when the file ends clearly before that
    double trackEnd = 0;         // seconds, where the video track's last frame ends
    bool isHDR = false;          // PQ or HLG transfer
};

// Reads the file's stream information. Nothing when the file has no video
// track; throws MediaError when it is not a readable media file.
std::optional<VideoTrackFacts> probeVideo(const std::filesystem::path& file);

// Where the audio track a player would play ends, in seconds; nothing when the
// file has no audio track or cannot be read.
std::optional<double> audioTrackEnd(const std::filesystem::path& file);

}  // namespace vt::media
