/*
 * Plays a record on a device at live pace, then waits for a key on a closing line, unless the
 * viewer stopped it. show_replay wraps that in a whole program run, clearing the screen and
 * exiting.
 */
#include "frontends/replay/replay_show.h"

#include "console/console.h"
#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "console/shared_routines.h"
#include "game/recorded_game.h"

namespace kroupel {

namespace {

constexpr auto CZECH_END = "Záznam hry skoncil. Stiskni cokoli."_cp;
constexpr auto ENGLISH_END = "The replay has ended. Press any key."_cp;

}  // namespace

std::string replay_title(const GameRecord& record) {
    bool czech = record.language == Language::czech;
    std::string title = czech ? "Kroupel TOBLI - záznam hry" : "Kroupel TOBLI - replay";
    if (record.fields == FieldSource::daily)
        title += (czech ? " (hra dne " : " (the daily game of ") + record.day + ")";
    return title;
}

bool play_replay(Device& device, const GameRecord& record) {
    GamePlayer player(device, record, PlaybackPace::live);
    Console console(player);
    player.set_title(replay_title(record));
    PlaybackResult result = play_back(console, player);
    player.hand_keys_back();
    if (result.stopped_by_viewer) return false;
    std::string_view line = record.language == Language::czech ? CZECH_END.view() : ENGLISH_END.view();
    console.set_text_color(15);
    // Centres the line on 80 columns: the 36 characters of the English one start at 41 - 18 = 23
    // and end at 58, leaving 22 free on each side.
    console.move_cursor(int(41 - line.size() / 2), 24);
    console.write_text(line);
    // Keys still waiting from the replay would otherwise answer the prompt at once.
    flush_keyboard(console);
    console.read_key();
    return true;
}

void show_replay(Device& device, const GameRecord& record) {
    // The result is not needed: a stopped replay ends the program the same way, with code 0.
    play_replay(device, record);
    Console console(device);
    console.set_text_attribute(0x07);
    console.clear_screen();
    set_cursor_shape(console, CURSOR_NORMAL);
    console.exit_program(0);
}

}  // namespace kroupel
