#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "console/key_codes.h"

namespace kroupel {
namespace {

using Codes = std::vector<int>;

// Decodes bytes that arrive together, then lets every wait run out.
Codes decode_all(std::string_view bytes) {
    KeyDecoder decoder;
    std::deque<std::uint8_t> keys;
    decode_key_bytes(decoder, bytes, 1000, keys);
    decode_key_timeout(decoder, 1000 + ESC_TIMEOUT_US, keys);
    return Codes(keys.begin(), keys.end());
}

Codes ext(int scan) { return {0, scan}; }

TEST(KeyDecoder, PlainKeysAndTheirDosCodes) {
    struct Case {
        std::string_view bytes;
        Codes codes;
    };
    const Case cases[] = {
        {"a", {'a'}},        {"Z", {'Z'}},      {" ", {' '}},   {"~", {'~'}},
        {"\r", {13}},        {"\n", {13}},      {"\r\n", {13, 13}},
        {"\x08", {8}},       {"\x7f", {8}},     {"\t", {9}},
        {"\x13", {19}},      {"\x11", {17}},    // Ctrl-S and Ctrl-Q are keys, not flow control
        {std::string_view("\0", 1), {}},        // would pose as the first half of an extended key
    };
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.codes) << testing::PrintToString(c.bytes);

    for (int ch = 32; ch <= 126; ++ch) {
        char byte = static_cast<char>(ch);
        EXPECT_EQ(decode_all(std::string_view(&byte, 1)), Codes{ch});
    }
}

TEST(KeyDecoder, KnownSequencesBecomeExtendedKeys) {
    struct Case {
        std::string_view bytes;
        int scan;
    };
    const Case cases[] = {
        {"\x1b[A", SCAN_UP},       {"\x1b[B", SCAN_DOWN},      {"\x1b[C", SCAN_RIGHT},
        {"\x1b[D", SCAN_LEFT},     {"\x1b[H", SCAN_HOME},      {"\x1b[F", SCAN_END},
        {"\x1bOA", SCAN_UP},       {"\x1bOB", SCAN_DOWN},      {"\x1bOC", SCAN_RIGHT},
        {"\x1bOD", SCAN_LEFT},     {"\x1bOH", SCAN_HOME},      {"\x1bOF", SCAN_END},
        {"\x1b[1~", SCAN_HOME},    {"\x1b[2~", SCAN_INSERT},   {"\x1b[3~", SCAN_DELETE},
        {"\x1b[4~", SCAN_END},     {"\x1b[5~", SCAN_PAGE_UP},  {"\x1b[6~", SCAN_PAGE_DOWN},
        {"\x1b[7~", SCAN_HOME},    {"\x1b[8~", SCAN_END},
        {"\x1bOP", 59},            {"\x1bOQ", 60},             {"\x1bOR", 61},
        {"\x1bOS", 62},            {"\x1b[11~", 59},           {"\x1b[12~", 60},
        {"\x1b[13~", 61},          {"\x1b[14~", 62},           {"\x1b[15~", 63},
        {"\x1b[17~", 64},          {"\x1b[18~", 65},           {"\x1b[19~", 66},
        {"\x1b[20~", 67},          {"\x1b[21~", 68},
        {"\x1b[[A", 59},           {"\x1b[[B", 60},            {"\x1b[[C", 61},
        {"\x1b[[D", 62},           {"\x1b[[E", 63},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), ext(c.scan)) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    const std::string long_one = "\x1b[" + std::string(40, '1') + "~";
    const std::string long_string = "\x1b]" + std::string(5000, 'a') + "\x07";
    const std::string_view cases[] = {
        "\x1b[1;5A",   // Ctrl-Up
        "\x1b[24~",    // F12
        "\x1b[Z",      // Shift-Tab
        "\x1bx",       // Alt-x
        "\x1b[?1;2c",  // a terminal's answer
        "\x1b[200~",   // start of a paste
        "\x1bO2P",     // Shift-F1
        "\x1b[[Z",
        "\x1b[E",      // the middle of the keypad
        long_one,
        "\x1b[<0;10;20M",  // mouse reports: SGR
        "\x1b[M !!",       // X10: ESC [ M and three bytes of button, column and row
        "\x1b[M#AN",       // a third byte that reads as A (yes) at the quit box
        "\x1b[M\x1b\r\x7f", // the three bytes may be anything
        "\x1b[M\xff\xc3\xa1",
        "\x1b]11;rgb:0000/0000/0000\x07",  // OSC, the background colour, ended by BEL
        "\x1b]11;rgb:0000/0000/0000\x1b\\",  // or by ST
        "\x1b]2;titulek á\r\n\x7f\x1b\\",   // any bytes inside
        "\x1bP>|xterm(388)\x1b\\",        // DCS: the terminal's name and version
        "\x1bP1$r0m\x1b\\",
        "\x1b_Gi=1;OK\x1b\\",             // APC
        "\x1b^zprava\x1b\\",              // PM
        "\x1bXstart\x07",                 // SOS
        long_string,
    };
    for (std::string_view bytes : cases) {
        EXPECT_EQ(decode_all(bytes), Codes{}) << testing::PrintToString(bytes);
        // Nothing of it leaks into the key after it.
        EXPECT_EQ(decode_all(std::string(bytes) + "k"), Codes{'k'}) << testing::PrintToString(bytes);
    }
}

// C1 controls, one byte (9B is ESC [) or their UTF-8 form (C2 9B), open
// the same sequences as their 7-bit forms.
TEST(KeyDecoder, C1ControlsOpenTheSequencesOfTheir7BitForms) {
    struct Case {
        std::string_view bytes;
        Codes codes;
    };
    const Case cases[] = {
        {"\x9b" "A", ext(SCAN_UP)},           // not A, which says yes at the quit box
        {"\xc2\x9b" "A", ext(SCAN_UP)},
        {"\x8f" "D", ext(SCAN_LEFT)},         // SS3: ESC O
        {"\xc2\x8f" "P", ext(59)},
        {"\x9b" "3~", ext(SCAN_DELETE)},
        {"\x9b?1;2c", {}},                    // answers and reports, dropped whole
        {"\xc2\x9b?1;2c", {}},
        {"\x9b<0;10;20M", {}},
        {"\x9d" "11;rgb:0000/0000/0000\x07", {}},  // OSC to BEL
        {"\x9d" "2;title\x9c", {}},             // to the 8-bit ST
        {"\xc2\x9d" "2;title\xc2\x9c", {}},     // to ST in UTF-8
        {"\x9d" "2;\xc5\x9c title\x07", {}},    // C5 9C is a letter, not ST
        {"\x9d" "2;\xe2\x80\x9c\x1b\\", {}},    // and so is E2 80 9C
        {"\x90>|xterm(388)\x9c", {}},          // DCS
        {"\xc2\x90" "1$r0m\x1b\\", {}},
        {"\x9f" "Gi=1;OK\x9c", {}},            // APC
        {"\x9e" "zprava\x9c", {}},             // PM
        {"\x85", {}},                           // NEL: ESC E, no key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_all(c.bytes), c.codes) << testing::PrintToString(c.bytes);
        Codes then = c.codes;
        then.push_back('k');
        EXPECT_EQ(decode_all(std::string(c.bytes) + "k"), then) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyDecoder, LoneEscArrivesWhenNothingFollowsInTime) {
    KeyDecoder decoder;
    std::deque<std::uint8_t> keys;
    decode_key_bytes(decoder, "\x1b", 5000, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(key_decoder_deadline_us(decoder), 5000 + ESC_TIMEOUT_US);
    decode_key_timeout(decoder, 5000 + ESC_TIMEOUT_US - 1, keys);
    EXPECT_TRUE(keys.empty());
    decode_key_timeout(decoder, 5000 + ESC_TIMEOUT_US, keys);
    EXPECT_EQ(Codes(keys.begin(), keys.end()), Codes{27});
    EXPECT_EQ(key_decoder_deadline_us(decoder), -1);
    EXPECT_LT(ESC_TIMEOUT_US, 30000);  // a lone ESC within 30 ms of the key press
}

TEST(KeyDecoder, TimingDecidesBetweenEscPlusKeyAndASequence) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, std::string_view>> reads;  // at us, bytes
        Codes codes;
    };
    const Case cases[] = {
        {"a sequence in pieces, each in time", {{0, "\x1b"}, {5000, "["}, {10000, "A"}}, ext(SCAN_UP)},
        {"ESC, then a key too late to belong to it", {{0, "\x1b"}, {20000, "a"}}, {27, 'a'}},
        {"ESC, then an arrow too late", {{0, "\x1b"}, {20000, "\x1b[B"}}, {27, 0, SCAN_DOWN}},
        {"two ESCs at once", {{0, "\x1b\x1b"}}, {27, 27}},
        {"ESC and Enter at once", {{0, "\x1b\r"}}, {27, 13}},
        {"a sequence left unfinished", {{0, "\x1b["}, {20000, "A"}}, {'A'}},
        {"a sequence broken by Enter", {{0, "\x1b[1\r"}}, {13}},
        {"a sequence broken by ESC", {{0, "\x1b[1\x1b[C"}}, ext(SCAN_RIGHT)},
        {"a mouse report in pieces", {{0, "\x1b[M"}, {1000, " A"}, {2000, "Nk"}}, {'k'}},
        // A reply is held longer than a key's sequence: what comes after
        // its time is up counts again.
        {"a mouse report left unfinished", {{0, "\x1b[M A"}, {REPLY_TIMEOUT_US, "k"}}, {'k'}},
        {"a string in pieces", {{0, "\x1b]11;rgb:00"}, {1000, "00/0000"}, {2000, "\x1b"}, {3000, "\\k"}},
         {'k'}},
        {"a string left unfinished", {{0, "\x1b]11;rgb:00"}, {REPLY_TIMEOUT_US, "k"}}, {'k'}},
        {"a string cut short by ESC, then left", {{0, "\x1b]11;rgb:00\x1b"}, {400000, "[?1"}, {600000, "c"}}, {}},
        {"a string ended by another sequence", {{0, "\x1b]11;rgb\x1b[A"}}, ext(SCAN_UP)},
        {"a string ended by ESC ESC, read as anywhere else", {{0, "\x1bPabc\x1b\x1b"}}, {27, 27}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        std::deque<std::uint8_t> keys;
        std::int64_t last = 0;
        for (auto [at, bytes] : c.reads) {
            decode_key_bytes(decoder, bytes, at, keys);
            last = at;
        }
        decode_key_timeout(decoder, last + ESC_TIMEOUT_US, keys);
        EXPECT_EQ(Codes(keys.begin(), keys.end()), c.codes) << c.name;
        EXPECT_TRUE(decoder.pending.empty()) << c.name;
    }
}

// A single shift (SS2: ESC N or 8E; SS3: ESC O or 8F) takes the next
// character from another set: it is dropped with it, a UTF-8 character
// whole. The arrows of the keypad's application mode, ESC O A, stay keys.
TEST(KeyDecoder, SingleShiftsAreDroppedWithTheCharacterTheyGovern) {
    struct Case {
        std::string_view bytes;
        Codes codes;
    };
    const Case cases[] = {
        {"\x1bNa", {}},           {"\x8e" "a", {}},          {"\xc2\x8e" "a", {}},
        {"\x1bOa", {}},           {"\x8f" "a", {}},          {"\xc2\x8f" "a", {}},
        {"\x1bN\xc3\xa1", {}},    {"\x8e\xe2\x96\x88", {}},  {"\x1bO\xc3\xa1", {}},
        {"\x8f\xf0\x9f\x98\x80", {}},
        {"\x1bOA", ext(SCAN_UP)}, {"\x8f" "B", ext(SCAN_DOWN)}, {"\x1bOP", ext(59)},
        // A control governs nothing: it stands on its own.
        {"\x1bN\r", {13}},        {"\x8e\x1b[A", ext(SCAN_UP)}, {"\x1bN\x7f", {8}},
        {"\x1bN\xc3" "a", {'a'}},  // a broken character ends it
        {"\x1bN\x9b" "C", ext(SCAN_RIGHT)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_all(c.bytes), c.codes) << testing::PrintToString(c.bytes);
        Codes then = c.codes;
        then.push_back('k');
        EXPECT_EQ(decode_all(std::string(c.bytes) + "k"), then) << testing::PrintToString(c.bytes);
    }
}

// A reply of the terminal's, once it is known as one, is held whole
// however far apart its pieces come, up to REPLY_TIMEOUT_US from its
// start: none of its bytes becomes a key (they would answer the quit box).
// A lone ESC and a key's sequence keep the short wait.
TEST(KeyDecoder, ARepliesPiecesNeverBecomeKeys) {
    struct Split {
        std::string_view first, rest;
    };
    const Split splits[] = {
        {"\x1b]11;rgb:", "aaaa/aaaa/aaaa\x07"},        // OSC, the background colour
        {"\x1b]11;rgb:aaaa/aaaa/aaaa\x1b", "\\"},      // between ESC and \ of ST
        {"\x9d" "10;rgb:ff", "ff/ffff/ffff\x9c"},
        {"\x1bP>|xte", "rm(388)\x1b\\"},                // DCS
        {"\x1b_Gi=1;", "OK\x1b\\"},                     // APC
        {"\x1b^zpr", "ava\x1b\\"},                      // PM
        {"\x1bXsta", "rt\x07"},                         // SOS
        {"\x1b[?", "1;2c"},                              // an answer to a query
        {"\x1b[?1;", "2c"},
        {"\x1b[>41;3", "88;0c"},
        {"\x1b[=", "0c"},
        {"\x1b[<0;10;20", "M"},                          // an SGR mouse report
        {"\x1b[<0;1", "0;65M"},
        {"\x9b<64;5;5", "m"},
        {"\x1b[M", "#AN"},                               // X10: its three bytes
        {"\x1b[M#", "AN"},
        {"\x1b[M#A", "N"},
    };
    for (std::int64_t gap_ms : {5, 30, 100, 300}) {
        for (const Split& split : splits) {
            std::string name = testing::PrintToString(split.first) + " " + std::to_string(gap_ms) + " ms " +
                               testing::PrintToString(split.rest);
            KeyDecoder decoder;
            std::deque<std::uint8_t> keys;
            decode_key_bytes(decoder, split.first, 1000, keys);
            // The device wakes at the decoder's deadline and looks: nothing.
            std::int64_t deadline = key_decoder_deadline_us(decoder);
            EXPECT_EQ(deadline, 1000 + REPLY_TIMEOUT_US) << name;
            std::int64_t then = 1000 + gap_ms * 1000;
            decode_key_timeout(decoder, then, keys);
            decode_key_bytes(decoder, split.rest, then, keys);
            EXPECT_EQ(Codes(keys.begin(), keys.end()), Codes{}) << name;
            EXPECT_TRUE(decoder.pending.empty()) << name;
            decode_key_bytes(decoder, "a", then + 1000, keys);
            EXPECT_EQ(Codes(keys.begin(), keys.end()), Codes{'a'}) << name;
        }
        // A lone ESC and a key's sequence split as far are not held: past
        // the short wait, ESC is the ESC key and ESC O a sequence dropped.
        bool in_time = gap_ms * 1000 < ESC_TIMEOUT_US;
        struct Lone {
            std::string_view first, rest;
            Codes in_time, late;
        };
        const Lone lones[] = {{"\x1b", "a", {}, {27, 'a'}},  // in time: Alt-a
                              {"\x1bO", "A", ext(SCAN_UP), {'A'}},
                              {"\x1b[", "D", ext(SCAN_LEFT), {'D'}}};
        for (const Lone& lone : lones) {
            KeyDecoder decoder;
            std::deque<std::uint8_t> keys;
            decode_key_bytes(decoder, lone.first, 0, keys);
            EXPECT_EQ(key_decoder_deadline_us(decoder), ESC_TIMEOUT_US);
            decode_key_timeout(decoder, gap_ms * 1000, keys);
            decode_key_bytes(decoder, lone.rest, gap_ms * 1000, keys);
            EXPECT_EQ(Codes(keys.begin(), keys.end()), in_time ? lone.in_time : lone.late)
                << testing::PrintToString(lone.first) << " " << gap_ms << " ms";
        }
    }
    // Held no longer than its time: what comes after counts again.
    KeyDecoder decoder;
    std::deque<std::uint8_t> keys;
    decode_key_bytes(decoder, "\x1b]11;rgb:", 0, keys);
    decode_key_bytes(decoder, "aa", REPLY_TIMEOUT_US - 1, keys);
    decode_key_timeout(decoder, REPLY_TIMEOUT_US, keys);
    EXPECT_TRUE(decoder.pending.empty());
    decode_key_bytes(decoder, "aa", REPLY_TIMEOUT_US + 1, keys);
    EXPECT_EQ(Codes(keys.begin(), keys.end()), (Codes{'a', 'a'}));
}

TEST(KeyDecoder, TheWaitForTheRestOfASequenceIsTheDecodersOwn) {
    // Over ssh a sequence may arrive in pieces 17 ms or more apart.
    struct Case {
        std::int64_t timeout_us;
        std::int64_t gap_us;
        Codes codes;
    };
    const Case cases[] = {
        {ESC_TIMEOUT_US, 17000, {27, '[', 'A'}},
        {ESC_TIMEOUT_OVER_SSH_US, 17000, ext(SCAN_UP)},
        {ESC_TIMEOUT_OVER_SSH_US, 49000, ext(SCAN_UP)},
        {ESC_TIMEOUT_OVER_SSH_US, 50000, {27, '[', 'A'}},
        {0, 1, {27, '[', 'A'}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        decoder.esc_timeout_us = c.timeout_us;
        std::deque<std::uint8_t> keys;
        decode_key_bytes(decoder, "\x1b", 0, keys);
        EXPECT_EQ(key_decoder_deadline_us(decoder), c.timeout_us);
        decode_key_bytes(decoder, "[A", c.gap_us, keys);
        decode_key_timeout(decoder, c.gap_us + c.timeout_us, keys);
        EXPECT_EQ(Codes(keys.begin(), keys.end()), c.codes) << c.timeout_us << " " << c.gap_us;
    }
}

TEST(KeyDecoder, AFloodIsDecodedInOnePassWithBoundedState) {
    // A quarter of a megabyte of each kind in reads of 4 KiB, as the terminal
    // device reads it; the decoder keeps at most a short sequence however
    // long the flood.
    const std::size_t FLOOD = 1 << 18;
    std::string report_flood;
    while (report_flood.size() < FLOOD) report_flood += "\x1b[M !!\x1b[<0;1;1m";
    std::string arrows;
    while (arrows.size() < FLOOD) arrows += "\x1b[D";
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t codes;  // how many come out before the key after the flood
    };
    const Case cases[] = {
        {"one endless sequence", "\x1b[" + std::string(FLOOD, '1') + "A", 0},
        {"one endless string", "\x1b]" + std::string(FLOOD, 'a') + "\x07", 0},
        {"mouse reports", report_flood, 0},
        {"arrows: every one a key", arrows, arrows.size() / 3 * 2},
        {"letters", std::string(FLOOD, 'x'), FLOOD},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        std::deque<std::uint8_t> keys;
        std::size_t codes = 0;
        std::string_view rest = c.bytes;
        std::int64_t now = 0;
        while (!rest.empty()) {
            std::string_view read = rest.substr(0, 4096);
            decode_key_bytes(decoder, read, now += 10, keys);
            rest.remove_prefix(read.size());
            ASSERT_LE(decoder.pending.size(), 16u) << c.what;
            codes += keys.size();  // taken away at once, as the device does
            keys.clear();
        }
        EXPECT_EQ(codes, c.codes) << c.what;
        decode_key_bytes(decoder, "k", now += 10, keys);
        ASSERT_FALSE(keys.empty()) << c.what;
        EXPECT_EQ(keys.back(), 'k') << c.what;
    }
}

TEST(KeyDecoder, Utf8BecomesCodePage437OrNothing) {
    struct Case {
        std::string_view bytes;
        Codes codes;
    };
    const Case cases[] = {
        {"á", {0xA0}},          {"í", {0xA1}},           {"█", {0xDB}},
        {"ü", {0x81}},          {"±", {0xF1}},           {"€", {}},
        {"😀", {}},             {"♪", {}},               // 13 in the page, but not Enter
        {"\x80", {}},           {"\xff", {}},            {"\xc0\x80", {}},  // stray and overlong
        {"\xe0\x80\x80", {}},   {"\xed\xa0\x80", {}},    {"\xf4\x90\x80\x80", {}},
        {"\xc3" "a", {'a'}},    {"\xc3\x1b[A", ext(SCAN_UP)},
        {"\xe2\x96", {}},       {"xá\xe2y", {'x', 0xA0, 'y'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.codes) << testing::PrintToString(c.bytes);

    KeyDecoder decoder;  // one character split over two reads
    std::deque<std::uint8_t> keys;
    decode_key_bytes(decoder, "\xc3", 0, keys);
    decode_key_bytes(decoder, "\xa1", 100, keys);
    EXPECT_EQ(Codes(keys.begin(), keys.end()), Codes{0xA0});
}

TEST(KeyDecoder, ArbitraryBytesNeverBreakTheExtendedKeyPairs) {
    std::set<int> scans = {SCAN_HOME, SCAN_UP,     SCAN_PAGE_UP, SCAN_LEFT,  SCAN_RIGHT,
                           SCAN_END,  SCAN_DOWN,   SCAN_PAGE_DOWN, SCAN_INSERT, SCAN_DELETE};
    for (int f = SCAN_F1; f <= SCAN_F10; ++f) scans.insert(f);
    std::mt19937 random(1234);
    const std::string alphabet = "\x1b[O~;0123456789ABCDHFPQRSx\r\x7f\xc3\xa1\xe2\x96\x88\x80\xff";
    KeyDecoder decoder;
    std::deque<std::uint8_t> keys;
    std::int64_t now = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (int n = int(random() % 4) + 1; n > 0; --n) bytes += alphabet[random() % alphabet.size()];
        now += std::int64_t(random() % 25000);
        decode_key_bytes(decoder, bytes, now, keys);
        if (random() % 2) decode_key_timeout(decoder, now + std::int64_t(random() % 30000), keys);
        ASSERT_LE(decoder.pending.size(), 16u);
    }
    decode_key_timeout(decoder, now + ESC_TIMEOUT_US, keys);
    EXPECT_TRUE(decoder.pending.empty());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != 0) continue;
        ASSERT_LT(i + 1, keys.size());
        EXPECT_TRUE(scans.count(keys[i + 1])) << int(keys[i + 1]);
        ++i;
    }
}

}  // namespace
}  // namespace kroupel
