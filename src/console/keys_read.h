// Which keys the screen in front of the player reads while it waits for
// one, as the screens announce it (Console::reads_keys). The program never
// needs it; a front end may offer just those keys (the page's on-screen
// keys), let a tap be the key where any key will do, and let a pad answer
// a question.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kroupel {

struct KeysRead {
    enum : std::uint16_t {
        ANY_KEY = 1 << 0,     // any key ends the wait
        LEFT_RIGHT = 1 << 1,  // the Left and Right arrows
        UP_DOWN = 1 << 2,     // the Up and Down arrows
        ENTER = 1 << 3,
        ESC = 1 << 4,
        TEXT = 1 << 5,     // typed text (the line editor)
        ANSWER = 1 << 6,   // letters[0] answers yes, letters[1] no
        PLAYING = 1 << 7,  // the game in play: the board changes every step
    };
    std::uint16_t keys = 0;
    // Capital letters the screen reads (either case counts), unused ones 0:
    // the steering letters in play (left, right, up, down), the answers of
    // the quit box.
    std::array<char, 4> letters{};

    bool reads(std::uint16_t key) const { return (keys & key) != 0; }
    std::string_view letter_list() const {
        std::size_t count = 0;
        while (count < letters.size() && letters[count] != 0) ++count;
        return {letters.data(), count};
    }
    friend bool operator==(const KeysRead&, const KeysRead&) = default;
};

}  // namespace kroupel
