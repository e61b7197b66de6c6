// Checks what the page's canvas shows against the picture function: reads
// the cells the page says it shows (80x25 character and attribute bytes, then
// the cursor's column, row, first and last line and the blink phase) and the
// canvas's RGBA bytes, draws the cells with draw_picture and compares.
// Exit 0 when every pixel is the same; otherwise 1 and the first difference.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontends/picture/picture.h"

namespace {

std::vector<unsigned char> read_file(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kroupel;
    if (argc != 3) {
        std::fputs("usage: picture_check CELLS RGBA\n", stderr);
        return 2;
    }
    std::vector<unsigned char> cells = read_file(argv[1]);
    std::vector<unsigned char> canvas = read_file(argv[2]);
    constexpr std::size_t CELL_BYTES = SCREEN_COLUMNS * SCREEN_ROWS * 2;
    if (cells.size() != CELL_BYTES + 6 || canvas.size() != std::size_t(PICTURE_WIDTH) * PICTURE_HEIGHT * 4) {
        std::fprintf(stderr, "picture_check: %zu cell bytes, %zu canvas bytes\n", cells.size(),
                     canvas.size());
        return 2;
    }
    Screen screen;
    for (std::size_t i = 0; i < screen.cells.size(); ++i)
        screen.cells[i] = Cell{cells[2 * i], cells[2 * i + 1]};
    screen.cursor_column = cells[CELL_BYTES];
    screen.cursor_row = cells[CELL_BYTES + 1];
    screen.cursor_start_line = cells[CELL_BYTES + 2];
    screen.cursor_end_line = cells[CELL_BYTES + 3];
    BlinkPhase phase{cells[CELL_BYTES + 4] != 0, cells[CELL_BYTES + 5] != 0};
    Picture picture;
    draw_picture(screen, phase, picture);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        Pixel p = picture.pixels[i];
        const unsigned char* rgba = &canvas[4 * i];
        bool same = rgba[0] == ((p >> 16) & 0xFF) && rgba[1] == ((p >> 8) & 0xFF) &&
                    rgba[2] == (p & 0xFF) && rgba[3] == 0xFF;
        if (!same && differing++ == 0) first = i;
    }
    if (differing == 0) return 0;
    int x = int(first % PICTURE_WIDTH), y = int(first / PICTURE_WIDTH);
    std::printf("%zu pixels differ; the first at (%d, %d), cell (%d, %d): canvas %02x%02x%02x%02x, "
                "picture %02x%02x%02xff (bytes R, G, B, A)\n",
                differing, x, y, x / CELL_WIDTH + 1, y / CELL_HEIGHT + 1, canvas[4 * first],
                canvas[4 * first + 1], canvas[4 * first + 2], canvas[4 * first + 3],
                unsigned((picture.pixels[first] >> 16) & 0xFF), unsigned((picture.pixels[first] >> 8) & 0xFF),
                unsigned(picture.pixels[first] & 0xFF));
    return 1;
}
