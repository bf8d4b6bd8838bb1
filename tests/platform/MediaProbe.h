#pragma once
// What ffprobe says about a written media file, for tests that check an
// encode: its streams (with counted frames) and its container, as JSON.

#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vt::test {

// {"streams": [...], "format": {...}}; an empty object when ffprobe fails.
inline nlohmann::json probe(const std::filesystem::path& file)
{
    std::string out = commandOutput("ffprobe -v error -of json -count_frames -show_streams -show_format " +
                                    shellQuote(file.string()) + " 2>/dev/null");
    auto probed = nlohmann::json::parse(out, nullptr, false);
    return probed.is_discarded() ? nlohmann::json::object() : probed;
}

// The first stream of a kind ("video", "audio"), or null.
inline nlohmann::json streamOf(const nlohmann::json& probed, const std::string& kind)
{
    for (const auto& s : probed.value("streams", nlohmann::json::array()))
        if (s.value("codec_type", "") == kind) return s;
    return nullptr;
}

// Presentation times (seconds) of the frames of the first video stream, in
// the order they are shown; with `keysOnly`, of its key frames alone.
inline std::vector<double> frameTimes(const std::filesystem::path& file, bool keysOnly = false)
{
    std::string out = commandOutput(std::string("ffprobe -v error -select_streams v:0 ") +
                                    (keysOnly ? "-skip_frame nokey " : "") + "-of csv=p=0 -show_entries frame=pts_time " +
                                    shellQuote(file.string()) + " 2>/dev/null");
    std::vector<double> times;
    std::size_t pos = 0;
    while (pos < out.size()) {
        std::size_t end = out.find('\n', pos);
        std::string line = out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty()) times.push_back(std::stod(line));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return times;
}

inline std::vector<double> keyFrameTimes(const std::filesystem::path& file) { return frameTimes(file, true); }

// How far one track of a file runs ahead of another in file order, in
// seconds: reading the packets by their place in the file, the most that
// the decoding time reached in one track passes that reached in another
// (a track not begun yet counts from its first packet). 0 with one track.
inline double trackLeadInFileOrder(const std::filesystem::path& file)
{
    const auto listed = nlohmann::json::parse(
        commandOutput("ffprobe -v error -of json -show_entries packet=stream_index,dts_time,pos " +
                      shellQuote(file.string()) + " 2>/dev/null"),
        nullptr, false);
    struct Packet {
        long long pos;
        int track;
        double time;
    };
    std::vector<Packet> packets;
    std::map<int, double> reached;  // each track's first decoding time, then the latest read
    for (const auto& p : listed.value("packets", nlohmann::json::array())) {
        if (!p.contains("pos") || !p.contains("dts_time")) continue;
        const Packet packet{std::stoll(p["pos"].get<std::string>()), p["stream_index"].get<int>(),
                            std::stod(p["dts_time"].get<std::string>())};
        packets.push_back(packet);
        const auto [at, added] = reached.try_emplace(packet.track, packet.time);
        if (!added) at->second = std::min(at->second, packet.time);
    }
    std::sort(packets.begin(), packets.end(), [](const Packet& a, const Packet& b) { return a.pos < b.pos; });
    double lead = 0;
    for (const Packet& packet : packets) {
        double& own = reached[packet.track];
        own = std::max(own, packet.time);
        for (const auto& [track, time] : reached) lead = std::max(lead, own - time);
    }
    return lead;
}

// The types of an MPEG-4 file's top-level boxes, in file order, read from
// the box headers themselves (32-bit size and type; a size of 1 is followed
// by a 64-bit size, 0 runs to the end). Stops at a size that cannot be.
inline std::vector<std::string> topLevelBoxes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::uint64_t length = static_cast<std::uint64_t>(in.tellg());
    std::vector<std::string> types;
    auto bigEndian = [&](int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(in.get());
        return value;
    };
    for (std::uint64_t at = 0; at + 8 <= length;) {
        in.seekg(static_cast<std::streamoff>(at));
        std::uint64_t size = bigEndian(4), header = 8;
        std::string type(4, '\0');
        in.read(type.data(), 4);
        if (size == 1) {
            size = bigEndian(8);
            header = 16;
        } else if (size == 0) {
            size = length - at;
        }
        if (!in || size < header || size > length - at) break;
        types.push_back(type);
        at += size;
    }
    return types;
}

// Where a box type first stands among the top-level boxes; -1 when absent.
inline long boxIndex(const std::vector<std::string>& boxes, const std::string& type)
{
    auto it = std::find(boxes.begin(), boxes.end(), type);
    return it == boxes.end() ? -1 : static_cast<long>(it - boxes.begin());
}

}  // namespace vt::test
