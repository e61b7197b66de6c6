// The record played on the virtual device: a part of its own, since the
// page checks a replay from its address this way too.
#include "console/console.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/virtual/virtual_device.h"

namespace kroupel {

std::string printable(const std::string& text) {
    std::string shown;
    for (char ch : text) shown += ch >= 0x20 && ch < 0x7F ? ch : '?';
    return shown;
}


PlaybackResult verify_record(const GameRecord& record) {
    VirtualDevice device;
    device.keys_from_elsewhere();
    GamePlayer player(device, record, PlaybackPace::fast);
    Console console(player);
    return play_back(console, player);
}

std::string verdict_line(const GameRecord& record, const PlaybackResult& result) {
    std::string line = "score " + std::to_string(result.score) + ": the creature " + ending_words(result.ending);
    std::int64_t seconds = result.played_ms / 1000;
    line += " after " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
            std::to_string(seconds % 60);
    if (record.fields == FieldSource::daily) line += " (the daily game of " + record.day + ")";
    return line;
}

}  // namespace kroupel
