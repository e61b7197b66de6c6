// A recorded game shown on a real device, at the pace it was played: the
// title says it is a replay, ESC ends it, Space pauses it; at its end a
// line on the empty row 24 says so and a key ends the program.
#pragma once

#include <string>

#include "console/device.h"
#include "store/game_record.h"

namespace kroupel {

// The title of the window or the terminal while a replay plays (UTF-8).
std::string replay_title(const GameRecord& record);

// Plays it; true when it played to its end and a key was pressed after it,
// false when the viewer's ESC ended it.
bool play_replay(Device& device, const GameRecord& record);

// Plays it and ends the program (exit code 0).
[[noreturn]] void show_replay(Device& device, const GameRecord& record);

}  // namespace kroupel
