// Plain ASCII stand-ins for the code page 437 characters, for terminals
// whose locale cannot show Unicode: the screens stay readable.
#pragma once

namespace kroupel {

// Index: the code page 437 byte. Printable ASCII stands for itself. The full
// block (DB) is a space here, drawn in reverse video (ascii_cell_style): as
// '#' it would look like the creature's head, which is '#' itself.
inline constexpr char CP437_TO_ASCII[257] =
    // 00: blank, faces, suits, bullets, the male and female signs, notes, sun
    " oo****.#o#oodd*"
    // 10: triangles, arrows, double exclamation, pilcrow, section, bar
    "><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    // 80: accented letters and currency
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    // A0: more accented letters, ordinals, fractions, quotes
    "aiounNao?--24!<>"
    // B0: shades and box drawing
    ".:%|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++ ####"
    // E0: Greek and mathematics
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";

}  // namespace kroupel
