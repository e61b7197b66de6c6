// The README's pictures: runs the whole program on the virtual device, played
// by a script (the title, the menu, a game to 20 points, initials, the
// best-players table, the instructions page), and writes the picture of
// each of those screens as a PNG, drawn as the window draws it.
//
//     kroupel_screenshots FOLDER
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "frontends/picture/picture.h"
#include "frontends/picture/png_file.h"
#include "shell/program.h"
#include "state/run_state.h"
#include "support/scripted_device.h"

namespace kroupel {
namespace {

using namespace testing;

struct Shot {
    std::string file;
    std::function<bool(const Screen&)> when;
    bool taken = false;
};

// The scripted player, taking a picture the first time each screen shows.
class PhotographingDevice : public ScriptedDevice {
public:
    PhotographingDevice(std::string folder, std::vector<Shot> shots)
        : folder_(std::move(folder)), shots_(std::move(shots)) {}

    void present(const Screen& screen) override {
        for (Shot& shot : shots_) {
            if (shot.taken || !shot.when(screen)) continue;
            shot.taken = true;
            Picture picture;
            // Blinking text in its shown half, as most of the time.
            draw_picture(screen, BlinkPhase{true, true}, picture);
            std::string path = folder_ + "/" + shot.file;
            if (write_png(path, picture)) std::printf("wrote %s\n", path.c_str());
            else std::fprintf(stderr, "kroupel_screenshots: cannot write %s\n", path.c_str());
        }
        ScriptedDevice::present(screen);
    }

    bool all_taken() const {
        for (const Shot& shot : shots_)
            if (!shot.taken) return false;
        return true;
    }

private:
    std::string folder_;
    std::vector<Shot> shots_;
};

int score_on_board(const Screen& screen) {
    int score = 0;
    for (int c = 67; c <= 70; ++c) score = score * 10 + (screen.at(c, 2).ch - '0');
    return score;
}

bool title_prompt(const Screen& s) { return shows_text(s, 30, 25, "Stiskni libovolnou klávesu"_cp); }
bool instructions_prompt(const Screen& s) {
    return shows_text(s, 25, 25, "Stiskni cokoli pro návrat do menu"_cp);
}

}  // namespace
}  // namespace kroupel

int main(int argc, char** argv) {
    using namespace kroupel;
    using namespace kroupel::testing;
    if (argc != 2) {
        std::fputs("usage: kroupel_screenshots FOLDER\n", stderr);
        return 2;
    }
    constexpr int GAME_SCORE = 20;
    PhotographingDevice device(
        argv[1],
        {
            {"title.png", title_prompt},
            {"menu.png", is_main_menu},
            {"game.png", [](const Screen& s) { return is_game_board(s) && score_on_board(s) == GAME_SCORE; }},
            {"best-players.png", is_table_prompt},
            {"instructions.png", instructions_prompt},
        });
    // The year of the game, so that the table's dates (and the pictures)
    // are the same on every run.
    device.set_local_time({1992, 6, 12, 5, 14, 30, 0, 0});
    device.add_step({"the title's prompt", title_prompt, plain(" ")});
    device.add_step({"the menu", is_main_menu, {KEY_ENTER}});
    device.add_step({"a game", is_game_board, {}, GAME_SCORE});
    device.add_step({"the initials", is_initials_prompt, plain("TOB") + std::vector<std::uint8_t>{KEY_ENTER}});
    device.add_step({"the table", is_table_prompt, plain(" ")});
    device.add_step({"the menu again", is_main_menu,
                     extended(SCAN_HOME) + extended(SCAN_RIGHT) + extended(SCAN_RIGHT) +
                         extended(SCAN_RIGHT) + std::vector<std::uint8_t>{KEY_ENTER}});
    device.add_step({"the instructions' end", instructions_prompt, plain(" ")});

    Console console(device);
    RunState state;
    try {
        run_program(console, state);
    } catch (const NoKeyToCome&) {
    } catch (const ProgramEnded&) {
    }
    if (!device.all_taken()) {
        std::fprintf(stderr, "kroupel_screenshots: the script stopped waiting for %s\n",
                     device.waiting_for().c_str());
        return 1;
    }
    return 0;
}
