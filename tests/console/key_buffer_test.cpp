/*
 * Checks how many keys the buffer holds, which ones it loses when full, and how waiting repeats
 * give way to presses. The first two tests schedule codes on a VirtualConsole's device at virtual
 * times, read them back through the console and compare the result with an expected list. The
 * third drives a bare KeyBuffer with batches of ArrivedCode, where a code can be marked as a
 * repeat, and the last runs keep_first_keys on a plain deque. In all of them a key is either one
 * code or a 0 followed by a scan code, and places are counted in keys, not in codes.
 */
#include "console/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;
using Codes = std::vector<std::uint8_t>;

Codes plain_keys(int count, std::uint8_t code = 'x') { return Codes(std::size_t(count), code); }
// Each key adds two codes, so extended_keys(15) is 30 codes long and still takes only fifteen
// places.
Codes extended_keys(int count, std::uint8_t scan = SCAN_LEFT) {
    Codes codes;
    for (int i = 0; i < count; ++i) codes.insert(codes.end(), {KEY_EXTENDED, scan});
    return codes;
}
// Takes the left side by value and appends to that copy, so the operands of a sum in the case
// tables stay unchanged.
Codes operator+(Codes a, const Codes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keys arriving at the console, then some codes read, one step after the
// other on the virtual device.
struct Step {
    Codes arriving;
    // Counted in codes, not keys: reading one extended key to its end takes two.
    int reads = 0;
};

TEST(KeyBuffer, HoldsFifteenKeysAndLosesTheNewestThatFindNoRoom) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Codes read;  // everything read, in the steps and after them
    };
    // Two cases traced: fourteen plain keys leave one place, the first extended key takes it with
    // both its codes, and the second one and the 'a' are lost. With fifteen extended keys, one
    // code read frees one place, so 'b' enters and 'c' is lost; a second code read finishes the
    // same key and frees no further place.
    const Case cases[] = {
        {"fifteen keys fit", {{plain_keys(15)}}, plain_keys(15)},
        {"a burst of 40 and ESC: the ESC is lost with the rest",
         {{plain_keys(40) + Codes{KEY_ESC}}}, plain_keys(15)},
        {"once a key is read, the ESC pressed again finds room",
         {{plain_keys(40) + Codes{KEY_ESC}, 1}, {Codes{KEY_ESC}}},
         plain_keys(15) + Codes{KEY_ESC}},
        {"an extended key takes one place",
         {{extended_keys(20) + Codes{'a'}}}, extended_keys(15)},
        {"extended and plain keys mixed",
         {{plain_keys(14) + extended_keys(2) + Codes{'a'}}}, plain_keys(14) + extended_keys(1)},
        {"reading the 0 of an extended key frees its place",
         {{extended_keys(15), 1}, {Codes{'b', 'c'}}},
         extended_keys(15) + Codes{'b'}},
        {"reading its scan code frees nothing more",
         {{extended_keys(15), 2}, {Codes{'b', 'c'}}},
         extended_keys(15) + Codes{'b'}},
        {"an extended key lost whole, its scan code not read as a key",
         {{plain_keys(15)}, {extended_keys(1) + Codes{'c'}, 3}, {Codes{'d'}}},
         plain_keys(15) + Codes{'d'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualConsole vc;
        Codes read;
        std::int64_t at_ms = 0;
        for (const Step& step : c.steps) {
            // All the codes of a step get the same millisecond, so they reach the console as one
            // burst with no read in between.
            for (std::uint8_t code : step.arriving) vc.device.key_at(at_ms, code);
            vc.device.sleep_until_us(at_ms * 1000);
            EXPECT_TRUE(vc.console.key_pending());
            for (int i = 0; i < step.reads; ++i) read.push_back(vc.console.read_key());
            // The next step's codes are due a millisecond later, after this step's reads.
            ++at_ms;
        }
        vc.device.sleep_until_us(at_ms * 1000);
        while (vc.console.key_pending()) read.push_back(vc.console.read_key());
        EXPECT_EQ(read, c.read);
    }
}

TEST(KeyBuffer, TheScanCodeOfAnExtendedKeyBelongsToItsZeroEvenWhenItComesLater) {
    for (bool room : {true, false}) {
        VirtualConsole vc;
        if (!room) vc.device.keys_at(0, std::string(15, 'x'));
        vc.device.key_at(0, KEY_EXTENDED);
        vc.device.key_at(5, SCAN_UP);
        vc.device.key_at(5, 'k');
        // Reads by count, not until nothing is pending, because after the 0 nothing more is due
        // until 5 ms. In the full case the fifteen plain keys are read first, so 'k' finds room at
        // 5 ms and is the sixteenth code.
        Codes read;
        while (read.size() < (room ? 3u : 16u)) read.push_back(vc.console.read_key());
        Codes expected = room ? Codes{KEY_EXTENDED, SCAN_UP, 'k'} : plain_keys(15) + Codes{'k'};
        EXPECT_EQ(read, expected) << room;
    }
}

// What a front end that knows the keyboard's repeats delivers: presses
// ('a'), repeats ('r' and 'R' for a repeated arrow), reads ('.').
std::deque<ArrivedCode> arrivals(char what) {
    // The true marks a repeat, and both codes of a repeated arrow carry it. 'U' is a pressed up
    // arrow, whose scan code differs from the repeated one, so a result shows which of the two
    // survived.
    switch (what) {
        case 'r': return {ArrivedCode{'x', true}};
        case 'R': return {ArrivedCode{KEY_EXTENDED, true}, ArrivedCode{SCAN_LEFT, true}};
        case 'U': return {ArrivedCode{KEY_EXTENDED}, ArrivedCode{SCAN_UP}};
        default: return {ArrivedCode{std::uint8_t(what)}};
    }
}

TEST(KeyBuffer, ARepeatEntersOnlyAnEmptyBufferAndAPressGoesBeforeAWaitingRepeat) {
    struct Case {
        const char* events;  // one letter each, see arrivals(); '.' reads a code
        Codes read;          // what the reads got, then what is left
    };
    // In "a.rb" reading 'a' empties the buffer, so the repeat enters, and then the press of 'b'
    // takes its place. In "abr" two presses are waiting and the repeat is refused.
    const Case cases[] = {
        {"rrrrrrrrrrrrrrrrrrrr", Codes{'x'}},
        {"r.r.r.", Codes{'x', 'x', 'x'}},
        {"RRRRRRRR", extended_keys(1)},
        {"RR.RR", extended_keys(1)},  // the 0 read, its scan code still there: not empty
        {"R..RR", extended_keys(2)},
        {"rrra", Codes{'a'}},
        {"RRRU", Codes{KEY_EXTENDED, SCAN_UP}},
        {"R.U", Codes{KEY_EXTENDED, SCAN_LEFT, KEY_EXTENDED, SCAN_UP}},  // a repeat half read stays
        {"r.a", Codes{'x', 'a'}},
        {"abr", Codes{'a', 'b'}},
        {"abrc", Codes{'a', 'b', 'c'}},
        {"a.rb", Codes{'a', 'b'}},
        {"aaaaaaaaaaaaaaar", plain_keys(15, 'a')},
        {"rbbbbbbbbbbbbbbbb", plain_keys(15, 'b')},  // the waiting repeat gave up its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        KeyBuffer buffer;
        Codes read;
        for (const char* e = c.events; *e != '\0'; ++e) {
            if (*e == '.') {
                // Each '.' in the table stands where a code is waiting, since a bare buffer has no
                // device to wait on.
                read.push_back(buffer.read());
                continue;
            }
            std::deque<ArrivedCode> arrived = arrivals(*e);
            buffer.take(arrived);
        }
        while (!buffer.empty()) read.push_back(buffer.read());
        EXPECT_EQ(read, c.read);
    }
}

TEST(KeyBuffer, KeepFirstKeysCutsAfterWholeKeys) {
    struct Case {
        Codes codes;
        std::size_t keys;
        Codes kept;
    };
    // With a limit of 2, the codes 'a', 0, 72, 'b', 0, 80 are cut after the 72: 'a' is the first
    // key and the pair 0, 72 the second. Counting codes instead would leave a 0 without its scan
    // code.
    const Case cases[] = {
        {plain_keys(40), 15, plain_keys(15)},
        {plain_keys(3), 15, plain_keys(3)},
        {extended_keys(20), 15, extended_keys(15)},
        {Codes{'a', 0, 72, 'b', 0, 80}, 2, Codes{'a', 0, 72}},
        {Codes{'a', 0}, 2, Codes{'a', 0}},  // a scan code still to come
        {Codes{}, 15, Codes{}},
    };
    for (const Case& c : cases) {
        std::deque<std::uint8_t> codes(c.codes.begin(), c.codes.end());
        keep_first_keys(codes, c.keys);
        EXPECT_EQ(Codes(codes.begin(), codes.end()), c.kept) << ::testing::PrintToString(c.codes);
    }
}

}  // namespace
}  // namespace kroupel
