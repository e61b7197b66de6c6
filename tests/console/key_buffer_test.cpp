/*
 * Pins down which keys the keyboard buffer lets in, which it drops and in what order it hands them
 * out. A key is one code, or a 0 and its scan code, so room is counted in keys while results are
 * compared code by code. The first two tests go through a console on a virtual device, whose time
 * orders the arrivals; the others hand codes to a buffer or a queue directly. The last two copy a
 * buffer's state into another buffer and check that impossible states are turned away.
 */
#include "console/key_buffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;
using Codes = std::vector<std::uint8_t>;

// Round brackets give count copies of code; braces would ask for a list of the two values.
Codes plain_keys(int count, std::uint8_t code = 'x') { return Codes(std::size_t(count), code); }
// Two codes for each key: extended_keys(15) is 30 codes but fills only 15 places.
Codes extended_keys(int count, std::uint8_t scan = SCAN_LEFT) {
    Codes codes;
    for (int i = 0; i < count; ++i) codes.insert(codes.end(), {KEY_EXTENDED, scan});
    return codes;
}
// The left side is taken by value, so the operands of a table entry stay as they were.
Codes operator+(Codes a, const Codes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keys arriving at the console, then some codes read, one step after the
// other on the virtual device.
struct Step {
    Codes arriving;
    // Counts codes, not keys: an extended key needs two reads.
    int reads = 0;
};

// Room is given back when a key's first code is read. With 15 extended keys waiting, one read lets
// 'b' in and 'c' is lost; a second read takes only the scan code and frees no further place, so
// the outcome is the same.
TEST(KeyBuffer, HoldsFifteenKeysAndLosesTheNewestThatFindNoRoom) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Codes read;  // everything read, in the steps and after them
    };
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
            // All codes of a step arrive in the same millisecond, before any of its reads, so a
            // burst meets the buffer as the earlier steps left it.
            for (std::uint8_t code : step.arriving) vc.device.key_at(at_ms, code);
            vc.device.sleep_until_us(at_ms * 1000);
            EXPECT_TRUE(vc.console.key_pending());
            for (int i = 0; i < step.reads; ++i) read.push_back(vc.console.read_key());
            ++at_ms;
        }
        // One millisecond past the last step, so everything has arrived. Reading only while a key
        // is pending keeps the loop from waiting for a key that never comes.
        vc.device.sleep_until_us(at_ms * 1000);
        while (vc.console.key_pending()) read.push_back(vc.console.read_key());
        EXPECT_EQ(read, c.read);
    }
}

// The 0 arrives 5 ms before its scan code. Without room the 0 is dropped, and its scan code must
// go with it although the reads have made room by then: the sixteenth code read is 'k', not
// SCAN_UP.
TEST(KeyBuffer, TheScanCodeOfAnExtendedKeyBelongsToItsZeroEvenWhenItComesLater) {
    for (bool room : {true, false}) {
        VirtualConsole vc;
        if (!room) vc.device.keys_at(0, std::string(15, 'x'));
        vc.device.key_at(0, KEY_EXTENDED);
        vc.device.key_at(5, SCAN_UP);
        vc.device.key_at(5, 'k');
        Codes read;
        while (read.size() < (room ? 3u : 16u)) read.push_back(vc.console.read_key());
        // The loop above reads exactly as many codes as are expected here, 3 or 15 + 1; one more
        // read would wait for a key that is not scheduled.
        Codes expected = room ? Codes{KEY_EXTENDED, SCAN_UP, 'k'} : plain_keys(15) + Codes{'k'};
        EXPECT_EQ(read, expected) << room;
    }
}

// What a front end that knows the keyboard's repeats delivers: presses
// ('a'), repeats ('r' and 'R' for a repeated arrow), reads ('.').
std::deque<ArrivedCode> arrivals(char what) {
    // A repeat 'r' delivers 'x', so the results tell it from a press. 'U' is a pressed Up, and any
    // other letter is a press of itself.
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
    // In "rrra" the first repeat enters the empty buffer, the next two are dropped, and the press
    // of 'a' takes the place of the one waiting. In "abrc" the repeat finds two presses waiting
    // and is dropped, while 'c' still enters.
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
            // Each '.' in the table stands where a code is waiting, so no read here meets an empty
            // buffer.
            if (*e == '.') {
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

// The limit is in keys: from 'a', 0, 72, 'b', 0, 80 a limit of 2 keeps three codes, 'a' and the
// whole extended key. A 0 at the end counts as a key even without its scan code.
TEST(KeyBuffer, KeepFirstKeysCutsAfterWholeKeys) {
    struct Case {
        Codes codes;
        std::size_t keys;
        Codes kept;
    };
    const Case cases[] = {
        {plain_keys(40), 15, plain_keys(15)},
        {plain_keys(3), 15, plain_keys(3)},
        {extended_keys(20), 15, extended_keys(15)},
        {Codes{'a', 0, 72, 'b', 0, 80}, 2, Codes{'a', 0, 72}},
        {Codes{'a', 0}, 2, Codes{'a', 0}},  // a scan code still to come
        {Codes{}, 15, Codes{}},
    };
    for (const Case& c : cases) {
        // A copy, because the cut is made in place and the case's own codes are still needed for
        // the failure message.
        std::deque<std::uint8_t> codes(c.codes.begin(), c.codes.end());
        keep_first_keys(codes, c.keys);
        EXPECT_EQ(Codes(codes.begin(), codes.end()), c.kept) << ::testing::PrintToString(c.codes);
    }
}

// A buffer restored from another's state goes on exactly as that one: the
// same codes read, the same keys lost, the same repeats dropped.
TEST(KeyBuffer, ARestoredStateGoesOnAsTheOriginal) {
    using Arrivals = std::deque<ArrivedCode>;
    // Hides the arrivals() above within this test; one repeat flag marks all the codes of a call.
    auto arrivals = [](const Codes& codes, bool repeat = false) {
        Arrivals a;
        for (std::uint8_t code : codes) a.push_back(ArrivedCode{code, repeat});
        return a;
    };
    // The state is copied after `before` has arrived and `reads` codes have been read; `after`
    // then goes to both buffers.
    struct Case {
        const char* what;
        Arrivals before;
        int reads;
        Arrivals after;
    };
    // The last case needs more than the waiting codes: the 0 after 15 keys is lost, two reads make
    // room, and SCAN_UP must still be dropped as that 0's scan code, leaving 13 keys and 'c'. A
    // copy that forgot the lost 0 would let SCAN_UP in.
    const Case cases[] = {
        {"empty", {}, 0, arrivals(plain_keys(20))},
        {"full", arrivals(plain_keys(15)), 0, arrivals(Codes{'a', 'b'})},
        {"full of extended keys, one read", arrivals(extended_keys(16)), 1, arrivals(extended_keys(2))},
        {"a 0 read, its scan code waiting", arrivals(extended_keys(3)), 1, arrivals(plain_keys(14))},
        {"a repeat waiting", arrivals(extended_keys(1), true), 0, arrivals(Codes{'p'})},
        {"a repeat waiting, then repeats", arrivals(extended_keys(1), true), 0, arrivals(extended_keys(3), true)},
        {"a 0 whose scan code is to come", arrivals(Codes{'a', 0}), 0, arrivals(Codes{SCAN_UP, 'b'})},
        {"a 0 dropped from a full buffer", arrivals(plain_keys(15) + Codes{0}), 2, arrivals(Codes{SCAN_UP, 'c'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyBuffer original;
        Arrivals before = c.before;
        original.take(before);
        for (int i = 0; i < c.reads; ++i) original.read();
        KeyBuffer restored;
        // A refused state ends the whole test here, since comparing the two buffers would then
        // mean nothing.
        ASSERT_TRUE(restored.restore(original.state()));
        EXPECT_EQ(restored.state(), original.state());
        EXPECT_EQ(restored.keys(), original.keys());
        // One copy for each buffer, so that neither take() can change what the other is given.
        Arrivals a = c.after, b = c.after;
        original.take(a);
        restored.take(b);
        Codes read_original, read_restored;
        while (!original.empty()) read_original.push_back(original.read());
        while (!restored.empty()) read_restored.push_back(restored.read());
        EXPECT_EQ(read_restored, read_original);
    }
}

TEST(KeyBuffer, StatesNoBufferCanBeInAreRefused) {
    struct Case {
        const char* what;
        KeyBufferState state;
    };
    // The flags in order: the first code is a scan code whose 0 has been read, a repeat is
    // waiting, a scan code is still to come, and the 0 it belongs to was kept.
    auto state = [](Codes codes, bool first = false, bool repeat = false, bool to_come = false, bool kept = false) {
        return KeyBufferState{std::vector<std::uint8_t>(codes.begin(), codes.end()), first, repeat, to_come, kept};
    };
    const Case cases[] = {
        {"sixteen keys", state(plain_keys(16))},
        {"sixteen extended keys", state(extended_keys(16))},
        {"a lone 0 at the end with no scan code to come", state(Codes{'a', 0})},
        {"a scan code to come, but no lone 0", state(Codes{'a'}, false, false, true, true)},
        {"a kept scan code without one to come", state(Codes{'a'}, false, false, false, true)},
        {"a dropped 0 from an empty buffer", state(Codes{}, false, false, true, false)},
        {"a scan code first in an empty buffer", state(Codes{}, true)},
        {"a repeat waiting among two keys", state(Codes{'a', 'b'}, false, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyBuffer buffer;
        // Filled beforehand, so that a refusal which still cleared or overwrote the buffer would
        // show.
        std::deque<ArrivedCode> one{ArrivedCode{'q'}};
        buffer.take(one);
        EXPECT_FALSE(buffer.restore(c.state));
        EXPECT_EQ(buffer.read(), 'q');  // as it was
        EXPECT_TRUE(buffer.empty());
    }
}

}  // namespace
}  // namespace kroupel
