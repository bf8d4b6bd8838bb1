/*
 * Builds test media by composing ffmpeg and espeak-ng command lines and running them through
 * run(). It makes counting videos whose grey level encodes the frame number, rotate-tagged copies,
 * spoken WAV files and large inputs cached between runs. It also reads a decoded pixel back into a
 * frame number and lays kept source stretches end to end as an EditPlan. makeCountingVideo and
 * withRotateTag report an ffmpeg failure as a gtest failure and still return the path; makeMedia,
 * spokenWords and cachedMedia throw std::runtime_error instead.
 */
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace vt::test {

std::filesystem::path makeCountingVideo(const TempDir& dir, const std::string& name, const CountingVideo& video)
{
    const auto out = dir / name;
    // The clip length in seconds; for example, 20 frames at 10 fps give 2 s, which becomes the
    // nullsrc duration.
    const double seconds = video.frames / video.rate;
    // geq gives frame N the luma 16+8N and neutral chroma, so every frame is a flat grey.
    std::string filter = "geq=lum='16+8*N':cb=128:cr=128";
    std::string timing;
    if (!video.timing.empty()) {
        // TB becomes 1/1000, so the expression's seconds turn into millisecond ticks: a value of
        // 0.25 gives pts 250.
        filter += ",settb=1/1000,setpts='(" + video.timing + ")/TB'";
        // Passthrough keeps each frame's own timestamp instead of forcing a constant rate, and the
        // millisecond encoder and track time bases carry those ticks into the file.
        timing = "-fps_mode passthrough -enc_time_base 1:1000 -video_track_timescale 1000 ";
    }
    std::string cmd = "ffmpeg -v error -y -f lavfi -i nullsrc=s=" + std::to_string(video.width) + "x" + std::to_string(video.height) +
                      ":r=" + std::to_string(video.rate) + ":d=" + std::to_string(seconds) + " ";
    // The tone is a second input, lasting the picture's length plus soundLonger, and is stored as
    // 16-bit PCM.
    if (video.sound)
        cmd += "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)':s=48000:d=" +
               std::to_string(seconds + video.soundLonger) + "\" -c:a pcm_s16le ";
    // A keyframe comes every 5 frames; `extra` goes in unquoted, so it may hold several options,
    // while the output path is quoted.
    cmd += "-vf \"" + filter + "\" " + timing + "-c:v libx264 -preset ultrafast -g 5 -pix_fmt yuv420p " + video.extra + " " + shellQuote(out.string());
    // EXPECT rather than ASSERT: a failed ffmpeg run marks the test failed, but the path is still
    // returned.
    EXPECT_EQ(run(cmd), 0) << cmd;
    return out;
}

std::filesystem::path withRotateTag(const std::filesystem::path& file, int degrees)
{
    auto out = file;
    // The copy sits beside the input as "turned-<name>", so clip.mp4 gives turned-clip.mp4.
    out.replace_filename("turned-" + file.filename().string());
    // Stream copy re-encodes nothing; only the first video stream's metadata changes.
    const std::string cmd = "ffmpeg -v error -y -i " + shellQuote(file.string()) + " -c copy -metadata:s:v:0 rotate=" + std::to_string(degrees) +
                            " " + shellQuote(out.string());
    EXPECT_EQ(run(cmd), 0) << cmd;
    return out;
}

int countedFrame(const std::uint8_t* bgraPixel)
{
    // Full-range RGB from video-range luma: 16 + 8n shows as 8n·255/219.
    return int(std::lround(bgraPixel[1] * 219.0 / 255.0 / 8.0));
}

int countedFrame(const QImage& picture)
{
    // ARGB32 is stored as 32-bit 0xAARRGGBB values, so on a little-endian machine the bytes run B,
    // G, R, A, which is what the pointer overload reads.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Takes the middle row, then the middle pixel at 4 bytes each.
    return countedFrame(argb.constScanLine(argb.height() / 2) + (argb.width() / 2) * 4);
}

EditPlan keptPlan(const std::vector<std::pair<double, double>>& kept)
{
    EditPlan plan;
    // `out` is the running output time. {{1,3},{5,6}} gives segments {1,3,0} and {5,6,2}.
    double out = 0;
    for (auto [from, to] : kept) {
        plan.segments.push_back({from, to, out});
        out += to - from;
    }
    return plan;
}

std::filesystem::path makeMedia(const std::filesystem::path& out, const std::string& arguments)
{
    const std::string command = "ffmpeg -v error -y " + arguments + " " + shellQuote(out.string());
    if (run(command) != 0) throw std::runtime_error("ffmpeg failed: " + command);
    return out;
}

std::filesystem::path spokenWords(const TempDir& dir, const std::string& name, const std::string& words, double gainDB)
{
    // espeak-ng writes an intermediate <name>-espeak.wav, and ffmpeg then applies the gain while
    // writing <name>.wav.
    const auto raw = dir / (name + "-espeak.wav");
    if (run("espeak-ng -w " + shellQuote(raw.string()) + " " + shellQuote(words)) != 0) throw std::runtime_error("espeak-ng failed");
    return makeMedia(dir / (name + ".wav"), "-i " + shellQuote(raw.string()) + " -af volume=" + std::to_string(gainDB) + "dB");
}

std::filesystem::path cachedMedia(const std::string& name, const std::string& arguments)
{
    // The cache is keyed only by name, so an existing file is reused whatever the arguments now
    // ask for.
    auto out = std::filesystem::temp_directory_path() / name;
    if (std::filesystem::exists(out)) return out;
    auto partial = out;
    // big.mp4 is first written as big.mp4.part.mp4: the extension stays last so ffmpeg picks the
    // container from it.
    partial += ".part" + out.extension().string();
    if (run("ffmpeg -v error -y " + arguments + " " + shellQuote(partial.string())) != 0) throw std::runtime_error("ffmpeg failed");
    // The file gets its final name only after ffmpeg succeeds, so an interrupted run never leaves
    // a file that a later run would take as finished.
    std::filesystem::rename(partial, out);
    return out;
}

}  // namespace vt::test
