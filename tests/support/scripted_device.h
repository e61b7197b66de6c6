// A virtual device that plays the program like a person: a script of steps,
// each waiting for a screen and then typing keys, or steering the creature
// to a score. Keys are typed a millisecond after the screen is shown, so
// they arrive after any flush that the screen does first.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "frontends/virtual/virtual_device.h"

namespace kroupel::testing {

struct ScriptStep {
    std::string description;
    std::function<bool(const Screen&)> when;
    std::vector<std::uint8_t> keys;  // typed once when the screen is shown
    int play_to_score = -1;          // >= 0: steer to food until this score, then ESC
    bool letter_keys = false;        // steer with Z/X/P/L instead of the arrows
};

class ScriptedDevice : public VirtualDevice {
public:
    void add_step(ScriptStep step) { steps_.push_back(std::move(step)); }
    std::size_t steps_left() const { return steps_.size(); }
    // The description of the step the script waits for, for failure messages.
    std::string waiting_for() const { return steps_.empty() ? "" : steps_.front().description; }

    void present(const Screen& screen) override;

private:
    void steer(const Screen& screen, const ScriptStep& step);
    void type(const std::vector<std::uint8_t>& keys);

    std::deque<ScriptStep> steps_;
    char steering_ = ' ';
};

// A whole row of a screen, as UTF-8.
std::string screen_row(const Screen& screen, int row);

// Screens a script waits for.
bool shows_text(const Screen& screen, int column, int row, std::string_view cp437);
bool is_main_menu(const Screen& screen);
bool is_game_board(const Screen& screen);
bool is_table_prompt(const Screen& screen);
bool is_initials_prompt(const Screen& screen);

// Keys.
std::vector<std::uint8_t> extended(std::uint8_t scan_code);
std::vector<std::uint8_t> plain(std::string_view text);
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b);

}  // namespace kroupel::testing
