#include "shell/instructions_screen.h"

#include <array>

#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "console/shared_routines.h"

namespace kroupel {

namespace {

struct TypedLine {
    int color;
    std::int16_t column;
    std::int16_t row;
    ShortString<80> text;
};

constexpr TypedLine line(int color, int column, int row, std::string_view text) {
    return {color, static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
            ShortString<80>(text)};
}

// The page, typed in this order. The menu names are padded to 13 cells and
// the double spaces belong to the text.
// clang-format off
constexpr std::array<TypedLine, 22> INSTRUCTION_LINES = {
    line(14, 28, 1, "KROUPEL  TOBLI - Instrukce:"_cp),
    line(3, 1, 3, "          Kroupel TOBLI je jednoducha \"akcni\" hra.  Pri hre hrac ovlada pohyb"_cp),
    line(3, 1, 4, "kroupela,  ktery neustale pozira vse, co mu stoji v ceste,  tak aby se vyhnul"_cp),
    line(3, 1, 5, "hranici hraci plochy, vlastnimu telu a jedu, ktery je rozmisten po hraci plo-"_cp),
    line(3, 1, 6, "se.  Naopak se kroupel vykrmuje potravou rozmistenou po hraci plose. Pozre-li"_cp),
    line(3, 1, 7, "kroupel potravu, prodlouzi se o jeden clanek a hrac ziskava bod. Cilem hry je"_cp),
    line(3, 1, 8, "ziskat maximalni pocet bodu."_cp),
    line(14, 28, 11, "Popis menu programu:"_cp),
    line(12, 1, 13, "HRA          "_cp),
    line(3, 24, 13, "spusti hru. Hru lze ukoncit klavesou ESC."_cp),
    line(12, 1, 14, "ZMENA KLAVES "_cp),
    line(3, 24, 14, "umoznuje zmenit ovladani kroupela (kurzorove sipky nebo"_cp),
    line(3, 24, 15, "klavesy Z,X,P,L) a vypnout nebo zapnout zvukove efekty."_cp),
    line(12, 1, 16, "TABULKA      "_cp),
    line(3, 24, 16, "zobrazi tabulku nejuspesnejsich hracu teto hry."_cp),
    line(12, 1, 17, "INSTRUKCE    "_cp),
    line(3, 24, 17, "zobrazi tento text."_cp),
    line(12, 1, 18, "KONEC        "_cp),
    line(3, 24, 18, "ukonci praci s programem, ale predtim jste dotazani zda"_cp),
    line(3, 24, 19, "to myslite vazne."_cp),
    line(14, 28, 22, "Vyznam nekterych znaku:"_cp),
    line(10, 5, 23, "O ... Potrava, ▓ ... Jed, # ... Hlava Tobliho, * ... Telo Tobliho."_cp),
};
// clang-format on

// Types the whole page; false when ESC cut it short.
bool type_page(Console& console, RunState& state) {
    for (const TypedLine& line : INSTRUCTION_LINES) {
        console.set_text_color(line.color);
        state.typewriter = {line.text, line.column, line.row, true};
        type_text(console, state.settings.sound_off, state.typewriter);
        if (state.typewriter.type_skip) return false;
    }
    return true;
}

}  // namespace

void instructions_screen(Console& console, RunState& state) {
    console.clear_screen();
    set_cursor_shape(console, CURSOR_BLOCK);
    console.set_text_color(143);
    console.move_cursor(1, 1);
    console.write_text("ESC pro návrat"_cp);

    if (type_page(console, state)) {
        set_cursor_shape(console, CURSOR_HIDDEN);
        console.set_text_color(143);
        console.move_cursor(25, 25);
        console.write_text("Stiskni cokoli pro návrat do menu"_cp);
        // The key that ends the wait stays pending for the main loop.
        wait_for_key(console, state.settings.sound_off);
    }

    state.typewriter.type_skip = false;
    set_cursor_shape(console, CURSOR_HIDDEN);
    console.tone_stop();
}

}  // namespace kroupel
