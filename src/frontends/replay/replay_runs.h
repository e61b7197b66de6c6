// kroupel --verify and the reading of a replay that --replay plays: a file,
// or "last" / "best:N" from the kept games.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "store/game_record.h"
#include "game/recorded_game.h"
#include "state/run_state.h"

namespace kroupel {

// The text of a file, if it is a plain file of at most REPLAY_MAX_BYTES (a
// pipe or a device could block or never end); else why not.
struct FileText {
    std::optional<std::string> text;
    std::string why_not;
};
FileText read_replay_file(const std::string& path);

// The record that name gives, or why there is none.
struct NamedRecord {
    std::optional<GameRecord> record;
    std::string why_not;
};
NamedRecord record_named(RunState& state, const std::string& name);

// The record played on the virtual device, as fast as it goes.
PlaybackResult verify_record(const GameRecord& record);

// What --verify prints for a game that went as recorded.
std::string verdict_line(const GameRecord& record, const PlaybackResult& result);

// The record that name gives, checked on the virtual device first; else
// says why not on err and gives none.
std::optional<GameRecord> checked_record(RunState& state, const std::string& name, std::FILE* err);

// Prints the score and the end (exit code 0), or why it is not a game (1).
int run_verify(RunState& state, const std::string& name, std::FILE* out, std::FILE* err);

// The name as it may be printed: control bytes and non-ASCII as '?'.
std::string printable(const std::string& text);

}  // namespace kroupel
