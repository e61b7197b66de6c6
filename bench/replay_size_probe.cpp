// replay_size_probe: the record of a game played for a while on the virtual
// device by the tests' greedy player (it turns to every food beside the
// head), printed on standard output, for bench_verify.py to measure.
//
//     replay_size_probe SECONDS
#include <cstdio>
#include <cstdlib>

#include "frontends/virtual/virtual_device.h"
#include "game/game_loop.h"
#include "store/game_record_text.h"
#include "game/recorded_game.h"
#include "support/greedy_steering.h"

int main(int argc, char** argv) {
    using namespace kroupel;
    const long seconds = argc > 1 ? std::atol(argv[1]) : 120;
    VirtualDevice device;
    Console console(device);
    console.set_text_attribute(2);
    console.set_cursor_lines(32, 13);
    RunState state;
    set_letter_keys(state.settings, false);
    set_sound_off(state.settings, false);
    GameRecord record = record_fields(state);
    GameRecorder recorder(console, record);
    std::uint16_t score = 0;
    PassObserver greedy = testing::greedy_steering(device, console, 1'000'000);
    GameEnding ending = run_game(console, state, score, [&](const Game& game) {
        if (device.clock_ms() >= seconds * 1000) {
            device.key_at(device.clock_ms(), 27);
            return;
        }
        greedy(game);
    });
    recorder.finish(ending, score);
    std::fputs(replay_text(record).c_str(), stdout);
    std::fprintf(stderr, "score %u after %lld ms\n", unsigned(score), static_cast<long long>(device.clock_ms()));
    return 0;
}
