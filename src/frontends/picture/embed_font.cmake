# Turns the PC font (a PSF1 file, gzipped as Debian ships it) into a C++
# source with its 256 glyphs of 16 rows, so that the program needs no font
# file. Run with -DFONT=<psf.gz> -DOUTPUT=<file.cpp>.
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${OUTPUT}.psf" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack the font ${FONT}")
endif()
file(READ "${OUTPUT}.psf" header LIMIT 4 HEX)
# PSF1: magic 36 04, a mode byte, then the bytes per glyph (16).
if(NOT header MATCHES "^3604..10$")
  message(FATAL_ERROR "${FONT} is not a PSF1 font with 8x16 glyphs")
endif()
file(READ "${OUTPUT}.psf" glyphs OFFSET 4 LIMIT 4096 HEX)
string(LENGTH "${glyphs}" length)
if(NOT length EQUAL 8192)
  message(FATAL_ERROR "${FONT} holds fewer than 256 glyphs")
endif()
file(REMOVE "${OUTPUT}.psf")
string(REGEX REPLACE "(................................)" "\\1\n" glyphs "${glyphs}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
file(WRITE "${OUTPUT}.new"
"// Made while building from ${FONT}; do not edit.
#include <cstdint>

namespace kroupel {

extern const std::uint8_t PC_FONT_GLYPHS[256 * 16];
const std::uint8_t PC_FONT_GLYPHS[256 * 16] = {
${glyphs}};

}  // namespace kroupel
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
