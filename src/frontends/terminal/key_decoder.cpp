#include "frontends/terminal/key_decoder.h"

#include "console/cp437.h"
#include "console/key_codes.h"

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

std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

void deliver_utf8(std::string_view seq, std::deque<std::uint8_t>& keys) {
    char32_t cp = static_cast<unsigned char>(seq[0]) & (0x7F >> seq.size());
    for (std::size_t i = 1; i < seq.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(seq[i]) & 0x3F);
    bool overlong = (seq.size() == 3 && cp < 0x800) || (seq.size() == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return;
    int byte = unicode_to_cp437(cp);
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
        if (byte == '[' || byte == 'O' || opens_control_string(byte)) {
            p.push_back(static_cast<char>(byte));
            return true;
        }
        p.clear();
        if (byte >= 0x20 && byte <= 0x7F) return true;  // Alt with a key: not a key here
        keys.push_back(KEY_ESC);                         // ESC, then a key of its own
        return false;
    }

    if (opens_control_string(static_cast<unsigned char>(p[1]))) return feed_control_string(p, byte);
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
    if (decoder.pending.empty() || now_us - decoder.last_byte_us < decoder.esc_timeout_us) return;
    if (decoder.pending.size() == 1 && decoder.pending[0] == ESC) keys.push_back(KEY_ESC);
    decoder.pending.clear();
}

void decode_key_bytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t now_us,
                      std::deque<std::uint8_t>& keys) {
    if (bytes.empty()) return;
    decode_key_timeout(decoder, now_us, keys);
    for (char ch : bytes) {
        while (!feed(decoder, static_cast<unsigned char>(ch), keys)) {
        }
    }
    decoder.last_byte_us = now_us;
}

std::int64_t key_decoder_deadline_us(const KeyDecoder& decoder) {
    if (decoder.pending.empty()) return -1;
    return decoder.last_byte_us + decoder.esc_timeout_us;
}

void reset_key_decoder(KeyDecoder& decoder) { decoder.pending.clear(); }

}  // namespace kroupel
