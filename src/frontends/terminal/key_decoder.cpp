#include "frontends/terminal/key_decoder.h"

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/utf8.h"

namespace kroupel {

namespace {

constexpr char ESC = '\x1b';
constexpr char BEL = '\a';
// ESC [ M and three bytes of button and position: a mouse report of the
// X10 kind, whose three bytes can be anything and are not keys.
constexpr std::string_view X10_MOUSE = "\x1b[M";
constexpr std::size_t X10_MOUSE_LENGTH = 6;
// Longer than any sequence a key sends; the rest of a longer one is dropped.
constexpr std::size_t MAX_SEQUENCE = 16;

void push_extended(std::deque<std::uint8_t>& keys, std::uint8_t scan_code) {
    keys.push_back(KEY_EXTENDED);
    keys.push_back(scan_code);
}

// The scan code for the final letter of ESC [ A or ESC O A; 0 when unknown.
std::uint8_t scan_of_letter(char final) {
    switch (final) {
        case 'A': return SCAN_UP;
        case 'B': return SCAN_DOWN;
        case 'C': return SCAN_RIGHT;
        case 'D': return SCAN_LEFT;
        case 'H': return SCAN_HOME;
        case 'F': return SCAN_END;
        default: return 0;
    }
}

// ESC [ n ~ as the VT220 family and the Linux console send them.
std::uint8_t scan_of_tilde(std::string_view number) {
    struct Entry {
        std::string_view number;
        std::uint8_t scan;
    };
    static constexpr Entry TABLE[] = {
        {"1", SCAN_HOME},       {"2", SCAN_INSERT},  {"3", SCAN_DELETE},    {"4", SCAN_END},
        {"5", SCAN_PAGE_UP},    {"6", SCAN_PAGE_DOWN}, {"7", SCAN_HOME},    {"8", SCAN_END},
        {"11", SCAN_F1},        {"12", SCAN_F1 + 1}, {"13", SCAN_F1 + 2},   {"14", SCAN_F1 + 3},
        {"15", SCAN_F1 + 4},    {"17", SCAN_F1 + 5}, {"18", SCAN_F1 + 6},   {"19", SCAN_F1 + 7},
        {"20", SCAN_F1 + 8},    {"21", SCAN_F1 + 9},
    };
    for (const Entry& entry : TABLE)
        if (entry.number == number) return entry.scan;
    return 0;
}

// The scan code of a complete escape sequence; 0 for one this program does not know.
std::uint8_t scan_of_sequence(std::string_view seq) {
    char final = seq.back();
    if (seq.size() == 3 && seq[1] == 'O') {
        if (final >= 'P' && final <= 'S') return static_cast<std::uint8_t>(SCAN_F1 + (final - 'P'));
        return scan_of_letter(final);
    }
    if (seq.size() == 4 && seq[1] == '[' && seq[2] == '[') {  // Linux console F1..F5
        if (final >= 'A' && final <= 'E') return static_cast<std::uint8_t>(SCAN_F1 + (final - 'A'));
        return 0;
    }
    if (seq[1] != '[') return 0;
    std::string_view parameters = seq.substr(2, seq.size() - 3);
    if (final == '~') return scan_of_tilde(parameters);
    if (parameters.empty()) return scan_of_letter(final);
    return 0;
}

void deliver_plain(std::uint8_t byte, std::deque<std::uint8_t>& keys) {
    switch (byte) {
        case 0: return;  // would read as the first half of an extended key
        case '\r':
        case '\n': keys.push_back(KEY_ENTER); return;
        case 0x7F: keys.push_back(KEY_BACKSPACE); return;
        default: keys.push_back(byte); return;
    }
}

void deliver_utf8(std::string_view seq, std::deque<std::uint8_t>& keys) {
    Utf8Char character = decode_utf8(seq, 0);
    if (character.broken()) return;
    int byte = unicode_to_cp437(character.code_point);
    // Code page 437 also draws symbols in the control range (a note is 13);
    // typed, they would act as Enter or Backspace, so only the upper half counts.
    if (byte >= 0x80) keys.push_back(static_cast<std::uint8_t>(byte));
}

bool is_escape(const std::string& pending) { return !pending.empty() && pending[0] == ESC; }

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a
// string that runs to BEL or ST (ESC \): a terminal's answer about its
// colours or its name, never a key.
bool opens_control_string(unsigned char byte) {
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// Inside a control string, whose opening is all that is kept, with one
// byte more for where it stands: after an ESC, after C2 (the first half of
// ST in UTF-8) or inside another UTF-8 character ('1'..'3' bytes to come).
// The string is dropped whole, however long it is; it ends at BEL or ST,
// as ESC \, as the 8-bit 9C or as UTF-8 C2 9C.
bool feed_control_string(std::string& p, unsigned char byte) {
    if (p.size() == 3) {
        char where = p[2];
        p.resize(2);
        if (where == ESC) {
            p.clear();
            if (byte == '\\') return true;  // ST: the end
            // Any other sequence ends the string unfinished and starts anew.
            p.push_back(ESC);
            return false;
        }
        bool continuation = (byte & 0xC0) == 0x80;
        if (where == '\xC2' && byte == 0x9C) {
            p.clear();
            return true;
        }
        if (continuation) {
            if (where > '1' && where <= '3') p.push_back(static_cast<char>(where - 1));
            return true;
        }
    }
    if (byte == BEL || byte == 0x9C) p.clear();
    else if (byte == ESC) p.push_back(ESC);
    else if (byte == 0xC2) p.push_back('\xC2');
    else if (utf8_length(byte) > 1) p.push_back(static_cast<char>('0' + utf8_length(byte) - 1));
    return true;
}

// Once ESC N (SS2) has come, or ESC O (SS3) and the start of a character
// that no key sends after it: the character they govern, a glyph of another
// set, is no key. Kept as ESC N and, inside a UTF-8 character, the number
// of its bytes still to come ('1'..'3').
constexpr std::string_view SINGLE_SHIFT = "\x1bN";

// Feeds a byte to a single shift; false when the byte is not part of the
// character and stands on its own.
bool feed_single_shift(std::string& p, unsigned char byte) {
    bool continuation = (byte & 0xC0) == 0x80;
    if (p.size() == 3) {  // inside a UTF-8 character
        if (!continuation) {
            p.clear();
            return false;
        }
        if (p[2] == '1') p.clear();
        else --p[2];
        return true;
    }
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
        p.clear();  // a control governs nothing
        return false;
    }
    p.clear();
    if (std::size_t length = utf8_length(byte); length > 1) {
        p = SINGLE_SHIFT;
        p.push_back(static_cast<char>('0' + length - 1));
    }
    return true;  // the character, or a stray byte: dropped
}

// What the terminal sends of itself: a control string, a CSI with a private
// marker (ESC [ ? 1 ; 2 c, an SGR mouse report ESC [ < 0 ; 1 ; 1 M) and an
// X10 mouse report.
bool is_reply(const std::string& p) {
    if (p.size() < 2 || p[0] != ESC) return false;
    if (opens_control_string(static_cast<unsigned char>(p[1]))) return true;
    return p.size() >= 3 && p[1] == '[' && (p[2] == 'M' || (p[2] >= '<' && p[2] <= '?'));
}

// A C1 control (80 to 9F, sent as one byte or as UTF-8 C2 80 to C2 9F)
// stands for ESC and the byte 40 less: 9B is ESC [, 90 is ESC P.
bool is_c1(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

// Feeds one byte; false when the byte ended a sequence it does not belong
// to and must be fed again on its own.
bool feed(KeyDecoder& d, unsigned char byte, std::deque<std::uint8_t>& keys) {
    std::string& p = d.pending;
    if (p.empty()) {
        if (byte == ESC) {
            p.push_back(ESC);
        } else if (is_c1(byte)) {
            p.push_back(ESC);
            return feed(d, static_cast<unsigned char>(byte - 0x40), keys);
        } else if (byte < 0x80) {
            deliver_plain(byte, keys);
        } else if (utf8_length(byte) != 0) {
            p.push_back(static_cast<char>(byte));
        }
        // Anything else is a stray byte of broken UTF-8: dropped.
        return true;
    }

    if (!is_escape(p)) {  // UTF-8
        if ((byte & 0xC0) != 0x80) {
            p.clear();
            return false;
        }
        if (p == "\xC2" && is_c1(byte)) {
            p.assign(1, ESC);
            return feed(d, static_cast<unsigned char>(byte - 0x40), keys);
        }
        p.push_back(static_cast<char>(byte));
        if (p.size() == utf8_length(static_cast<unsigned char>(p[0]))) {
            deliver_utf8(p, keys);
            p.clear();
        }
        return true;
    }

    if (p.size() == 1) {  // ESC and one byte more
        if (byte == '[' || byte == 'O' || byte == 'N' || opens_control_string(byte)) {
            p.push_back(static_cast<char>(byte));
            return true;
        }
        p.clear();
        if (byte >= 0x20 && byte <= 0x7F) return true;  // Alt with a key: not a key here
        keys.push_back(KEY_ESC);                         // ESC, then a key of its own
        return false;
    }

    if (opens_control_string(static_cast<unsigned char>(p[1]))) return feed_control_string(p, byte);
    if (p.starts_with(SINGLE_SHIFT)) return feed_single_shift(p, byte);
    if (p == "\x1bO" && utf8_length(byte) > 1) {  // SS3 before a character of more bytes
        p = SINGLE_SHIFT;
        return feed_single_shift(p, byte);
    }
    if (p.starts_with(X10_MOUSE)) {
        p.push_back(static_cast<char>(byte));
        if (p.size() == X10_MOUSE_LENGTH) p.clear();
        return true;
    }

    if (p == "\x1b[" && byte == '[') {
        p.push_back('[');
        return true;
    }
    if (byte >= 0x20 && byte <= 0x3F && p != "\x1b[[") {  // parameters and intermediates
        if (p.size() < MAX_SEQUENCE) p.push_back(static_cast<char>(byte));
        else p.back() = '\x7f';  // too long: remembered only as unknown
        return true;
    }
    if (byte >= 0x40 && byte <= 0x7E) {  // the final byte
        p.push_back(static_cast<char>(byte));
        if (p == X10_MOUSE) return true;  // its three bytes follow
        bool broken = p.find('\x7f') != std::string::npos;
        std::uint8_t scan = broken ? 0 : scan_of_sequence(p);
        if (scan != 0) push_extended(keys, scan);
        p.clear();
        return true;
    }
    // A control byte or a non-ASCII byte cannot be inside a sequence: the
    // sequence is broken and dropped, the byte stands on its own.
    p.clear();
    return false;
}

}  // namespace

void decode_key_timeout(KeyDecoder& decoder, std::int64_t now_us, std::deque<std::uint8_t>& keys) {
    if (decoder.pending.empty() || now_us < key_decoder_deadline_us(decoder)) return;
    if (decoder.pending.size() == 1 && decoder.pending[0] == ESC) keys.push_back(KEY_ESC);
    decoder.pending.clear();
}

void decode_key_bytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t now_us,
                      std::deque<std::uint8_t>& keys) {
    if (bytes.empty()) return;
    decode_key_timeout(decoder, now_us, keys);
    for (char ch : bytes) {
        for (;;) {
            bool began = decoder.pending.empty();
            bool taken = feed(decoder, static_cast<unsigned char>(ch), keys);
            // A sequence begins from nothing, or anew where another ESC
            // cut the one before it short.
            if ((began && !decoder.pending.empty()) || decoder.pending == "\x1b") decoder.began_us = now_us;
            if (taken) break;
        }
    }
    decoder.last_byte_us = now_us;
}

std::int64_t key_decoder_deadline_us(const KeyDecoder& decoder) {
    if (decoder.pending.empty()) return -1;
    if (is_reply(decoder.pending)) return decoder.began_us + decoder.reply_timeout_us;
    return decoder.last_byte_us + decoder.esc_timeout_us;
}

void reset_key_decoder(KeyDecoder& decoder) { decoder.pending.clear(); }

}  // namespace kroupel
