// Turns the bytes a terminal sends for key presses into DOS key codes.
//
// Arrows, Home, End and the like come as escape sequences that start with
// the same byte as the ESC key. A sequence arrives in one burst, so an ESC
// that nothing follows within esc_timeout_us is the ESC key itself. What the
// terminal sends that is not a key (mouse reports, answers to queries) is
// dropped whole, and a single shift (SS2, SS3) with the character it
// governs. The decoder is plain data fed with bytes and their arrival
// time, so that it can be tested without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kroupel {

// The wait for the rest of a sequence: short on a local terminal, longer
// when the bytes come over a network, where a sequence may arrive in pieces.
inline constexpr std::int64_t ESC_TIMEOUT_US = 15000;
inline constexpr std::int64_t ESC_TIMEOUT_OVER_SSH_US = 50000;
// What the terminal sends of itself (an answer to a query, a mouse report)
// is held whole once it is known as such, though its pieces may come far
// apart: to its end, or this long after it began.
inline constexpr std::int64_t REPLY_TIMEOUT_US = 500000;

struct KeyDecoder {
    // An unfinished sequence: escape (at most 16 bytes kept, or only the
    // opening of a control string) or UTF-8.
    std::string pending;
    std::int64_t last_byte_us = 0;
    std::int64_t began_us = 0;  // when the pending sequence's first byte came
    std::int64_t esc_timeout_us = ESC_TIMEOUT_US;
    std::int64_t reply_timeout_us = REPLY_TIMEOUT_US;
};

// Decodes bytes that arrived at now_us; appends the key codes to keys
// (an extended key as 0 and its scan code).
void decode_key_bytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t now_us,
                      std::deque<std::uint8_t>& keys);

// Ends a sequence that has waited esc_timeout_us for its next byte, or a
// reply (a control string, a CSI with a private marker, a mouse report)
// reply_timeout_us after it began: a lone ESC becomes the ESC key, anything
// else is dropped.
void decode_key_timeout(KeyDecoder& decoder, std::int64_t now_us, std::deque<std::uint8_t>& keys);

// When decode_key_timeout will have something to do; -1 when nothing waits.
std::int64_t key_decoder_deadline_us(const KeyDecoder& decoder);

// Forgets a half-received sequence (after the terminal was away).
void reset_key_decoder(KeyDecoder& decoder);

}  // namespace kroupel
