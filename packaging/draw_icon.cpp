// kroupel_draw_icon SIZE FILE: draws the game's icon, SIZE x SIZE pixels,
// into a PNG file. The icon is a corner of the playfield as the window
// shows it: the wall, the creature's body and head, a food and a poison,
// drawn by the picture function and scaled up whole pixels, so that every
// size keeps the PC font's sharp pixels.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/board_glyphs.h"
#include "console/screen.h"
#include "frontends/picture/picture.h"
#include "frontends/picture/png_file.h"
#include "game/playfield.h"

namespace {

using kroupel::Pixel;

// The corner of the field, from the top left cell of the screen.
kroupel::Screen icon_scene() {
    using namespace kroupel;
    Screen screen;
    const auto put = [&screen](int column, int row, std::uint8_t ch, int color) {
        screen.at(column, row) = Cell{ch, static_cast<TextAttribute>(color)};
    };
    for (int column = 1; column <= 6; ++column) put(column, 1, WALL_GLYPH, WALL_COLOR);
    put(1, 2, WALL_GLYPH, WALL_COLOR);
    put(1, 3, WALL_GLYPH, WALL_COLOR);
    put(2, 2, BODY_GLYPH, CREATURE_COLOR);
    put(2, 3, BODY_GLYPH, CREATURE_COLOR);
    put(3, 2, HEAD_GLYPH, CREATURE_COLOR);
    put(4, 2, FOOD_GLYPH, FOOD_COLOR);
    put(4, 3, POISON_GLYPH, POISON_COLOR);
    screen.cursor_start_line = 0x20;  // hidden
    return screen;
}

// Which square of the picture each size shows, and how many times larger.
struct IconView {
    int size;
    int left, top, side;  // the square in the picture's pixels
    int scale;            // side * scale == size
};

constexpr IconView ICON_VIEWS[] = {
    {32, 4, 8, 32, 1},   // body, head, food and poison under the top wall
    {48, 4, 0, 48, 1},   // the same with the whole top wall and more field
    {128, 4, 8, 32, 4},
    {256, 4, 8, 32, 8},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kroupel_draw_icon SIZE FILE\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const IconView* view = nullptr;
    for (const IconView& candidate : ICON_VIEWS) {
        if (candidate.size == size) view = &candidate;
    }
    if (view == nullptr) {
        std::fprintf(stderr, "kroupel_draw_icon: no icon of size %s\n", argv[1]);
        return 2;
    }

    kroupel::Picture picture;
    kroupel::draw_picture(icon_scene(), kroupel::BlinkPhase{}, picture);
    std::vector<Pixel> icon(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon[static_cast<std::size_t>(y) * size + x] =
                picture.at(view->left + x / view->scale, view->top + y / view->scale);
        }
    }
    if (!kroupel::write_png(argv[2], size, size, icon.data())) {
        std::fprintf(stderr, "kroupel_draw_icon: cannot write %s\n", argv[2]);
        return 1;
    }
}
