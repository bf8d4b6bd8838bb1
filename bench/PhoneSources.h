#pragma once
// Sources as phones and webcams really record them, made once with the
// ffmpeg command into the system's temporary folder and reused by later runs.
// The speaker is the shared portrait (a real face the tracker finds), swaying
// a little, under a light sensor grain that changes every frame, so that
// every picture costs the decoder what a camera's does.
//
//   phoneTalk   HEVC Main 10 with B-frames, HLG BT.2020, stored landscape
//               with a display matrix that shows it portrait: 1920 x 1080
//               stored, or 3840 x 2160 with `uhd`
//   webcamTalk  H.264 High with B-frames, 1920 x 1080 landscape at 30 fps,
//               the speaker left of the middle
//
// Each is cut to `seconds` and carries a 330 Hz tone, or `sound` when given
// (the same pictures, copied, with that sound instead).

#include "support/TestSupport.h"
#include "support/TestVideos.h"

#include <filesystem>
#include <string>

namespace vt::bench {

namespace detail {

inline const std::string kTone = "-f lavfi -i sine=frequency=330:sample_rate=48000";
inline const std::string kSoundOut = " -c:a aac -b:a 128k -ac 2 -ar 48000";

inline std::string faceInput(int rate)
{
    return "-loop 1 -framerate " + std::to_string(rate) + " -i " + test::shellQuote(test::sharedFixture("face-portrait.png").string());
}

// `file`'s pictures, copied, with `sound` and `options` (metadata) instead.
inline std::filesystem::path remuxed(const std::filesystem::path& file, const std::string& name, const std::filesystem::path& sound,
                                     const std::string& options)
{
    const std::string audio = sound.empty() ? std::string("-map 0:a -c:a copy") : "-map 1:a" + kSoundOut + " -shortest";
    return test::cachedMedia(name + (sound.empty() ? "" : "-" + sound.stem().string()) + file.extension().string(),
                             "-i " + test::shellQuote(file.string()) + (sound.empty() ? "" : " -i " + test::shellQuote(sound.string())) +
                                 " -map 0:v -c:v copy " + audio + " " + options);
}

}  // namespace detail

inline std::filesystem::path phoneTalk(double seconds, bool uhd, int rate, const std::filesystem::path& sound = {})
{
    const int w = uhd ? 2160 : 1080, h = w * 16 / 9;  // upright
    const std::string name = std::string("vellumtide-bench-phone-") + (uhd ? "2160p" : "1080p") + std::to_string(rate) + "-" +
                             std::to_string(int(seconds));
    // The upright picture, turned a quarter clockwise to be stored as a
    // phone's sensor gives it; the display matrix turns it back.
    const auto stored = test::cachedMedia(
        name + "-stored.mov",
        detail::faceInput(rate) + " -f lavfi -i color=c=0x334455:s=" + std::to_string(w) + "x" + std::to_string(h) + ":r=" +
            std::to_string(rate) + " " + detail::kTone + " -filter_complex " +
            test::shellQuote("[0:v]scale=" + std::to_string(w) + ":" + std::to_string(w) + "[f];[1:v][f]overlay=x='" +
                             std::to_string(w / 27) + "*sin(t)':y=" + std::to_string(h * 135 / 1000) +
                             ":shortest=1,noise=alls=10:allf=t+u,transpose=clock,format=yuv420p10le[v]") +
            " -map [v] -map 2:a -t " + std::to_string(seconds) + " -c:v libx265 -preset ultrafast -b:v " + (uhd ? "40M" : "12M") +
            " -x265-params log-level=error -tag:v hvc1 -color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc" +
            detail::kSoundOut);
    return detail::remuxed(stored, name, sound, "-metadata:s:v:0 rotate=90");
}

inline std::filesystem::path webcamTalk(double seconds, const std::filesystem::path& sound = {})
{
    const std::string name = "vellumtide-bench-webcam-1080p30-" + std::to_string(int(seconds));
    const auto made = test::cachedMedia(
        name + "-tone.mp4",
        detail::faceInput(30) + " -f lavfi -i color=c=0x556655:s=1920x1080:r=30 " + detail::kTone + " -filter_complex " +
            test::shellQuote("[0:v]scale=900:900[f];[1:v][f]overlay=x='260+120*sin(t/3)':y=180:shortest=1,"
                             "noise=alls=10:allf=t+u,format=yuv420p[v]") +
            " -map [v] -map 2:a -t " + std::to_string(seconds) + " -c:v libx264 -profile:v high -preset veryfast -b:v 8M" +
            detail::kSoundOut);
    return sound.empty() ? made : detail::remuxed(made, name, sound, "");
}

}  // namespace vt::bench
