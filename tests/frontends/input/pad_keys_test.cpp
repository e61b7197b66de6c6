/*
 * Checks how a game pad's buttons and stick become input keys: first the plain lookups, then the
 * stick's direction, then a PadState fed over time. The timed tests are stories of steps that play
 * runs in order against one PadState, so the keys expected at a step depend on the steps before
 * it. Stories count in milliseconds, while PadState takes microseconds. The last tests feed whole
 * frames of button bits and stick position, and turn Enter and Esc into the letters a yes-or-no
 * question waits for.
 */
#include "frontends/input/pad_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/input_keys.h"

namespace kroupel {
namespace {

using testing::DOWN;
using testing::ENTER;
using testing::ESC;
using testing::LEFT;
using testing::RIGHT;
using testing::UP;

// Takes the key by value, so shared constants such as RIGHT stay without the repeat mark.
InputKey repeated(InputKey key) {
    key.repeat = true;
    return key;
}

TEST(PadKeys, ButtonsAreEnterEscAndTheArrowsAndNothingElse) {
    struct Case {
        PadButton button;
        InputKey key;
    };
    const Case cases[] = {
        {PadButton::A, ENTER},   {PadButton::Start, ENTER}, {PadButton::B, ESC},
        {PadButton::Back, ESC},  {PadButton::Up, UP},       {PadButton::Down, DOWN},
        {PadButton::Left, LEFT}, {PadButton::Right, RIGHT}, {PadButton::Other, InputKey{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pad_button_key(c.button), c.key) << static_cast<int>(c.button);
}

TEST(PadKeys, TheStandardLayoutsButtonIndices) {
    struct Case {
        int index;
        PadButton button;
    };
    // The arrows sit at 12 to 15 in the order up, down, left, right. An index without a meaning
    // here, -1 included, must come back as Other.
    const Case cases[] = {
        {0, PadButton::A},     {1, PadButton::B},     {2, PadButton::Other},  {3, PadButton::Other},
        {4, PadButton::Other}, {7, PadButton::Other}, {8, PadButton::Back},   {9, PadButton::Start},
        {10, PadButton::Other}, {12, PadButton::Up},  {13, PadButton::Down},  {14, PadButton::Left},
        {15, PadButton::Right}, {16, PadButton::Other}, {-1, PadButton::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(standard_pad_button(c.index), c.button) << c.index;
}

TEST(PadKeys, TheStickPointsPastItsDeadZoneAndLetsGoWellWithinIt) {
    using D = PadDirection;
    struct Case {
        double x, y;
        D before, now;
    };
    // Starting a push takes more than keeping one: 0.4 from None stays None, but 0.4 with Right
    // held stays Right. At (0.2, 0.35) y is the larger axis, yet Right is kept, since neither axis
    // is far enough out to start a new push. In the last row a NaN on one axis lets go, although y
    // alone would hold Down.
    const Case cases[] = {
        {0, 0, D::None, D::None},
        {0.4, 0, D::None, D::None},  // within the dead zone
        {0.6, 0, D::None, D::Right},
        {-0.6, 0, D::None, D::Left},
        {0, -0.9, D::None, D::Up},
        {0, 0.9, D::None, D::Down},  // y grows downwards
        {0.7, 0.6, D::None, D::Right},  // the axis pushed the most
        {0.6, -0.7, D::None, D::Up},
        {0.4, 0, D::Right, D::Right},  // back inside, not yet let go
        {0.2, 0.35, D::Right, D::Right},
        {0.2, 0.2, D::Right, D::None},
        {0.35, 0, D::None, D::None},  // nearing the edge from inside is no push
        {0, 0.8, D::Right, D::Down},  // swept round to another side
        {std::nan(""), 0.8, D::Down, D::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stick_direction(c.x, c.y, c.before), c.now) << c.x << ", " << c.y;
}

// One step of a pad's story: what happens at a time, and the keys it gives.
struct Step {
    enum class What { Press, Release, Stick, Time } what;
    PadButton button = PadButton::Other;
    double x = 0, y = 0;
    std::int64_t at_ms = 0;
    // Exactly the keys this step must give, in order; empty means the step must give none.
    std::vector<InputKey> keys;
};

Step press(PadButton button, std::int64_t at_ms, std::vector<InputKey> keys) {
    return {Step::What::Press, button, 0, 0, at_ms, std::move(keys)};
}
Step release(PadButton button, std::int64_t at_ms, std::vector<InputKey> keys = {}) {
    return {Step::What::Release, button, 0, 0, at_ms, std::move(keys)};
}
Step stick(double x, double y, std::int64_t at_ms, std::vector<InputKey> keys = {}) {
    return {Step::What::Stick, PadButton::Other, x, y, at_ms, std::move(keys)};
}
// Only time passes, so any key given here can come only from a held direction's repeat.
Step later(std::int64_t at_ms, std::vector<InputKey> keys = {}) {
    return {Step::What::Time, PadButton::Other, 0, 0, at_ms, std::move(keys)};
}

void play(const char* story, const std::vector<Step>& steps) {
    PadState pad;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::int64_t now = step.at_ms * 1000;
        // Fresh for each step, so a key given too early fails at its own step. A repeat that is
        // due lands ahead of the keys of the step's own event.
        std::vector<InputKey> keys;
        // The device looks for due repeats whenever it looks at the pad.
        pad.repeat_due(now, keys);
        switch (step.what) {
            case Step::What::Press: pad.button(step.button, true, now, keys); break;
            case Step::What::Release: pad.button(step.button, false, now, keys); break;
            case Step::What::Stick: pad.stick(step.x, step.y, now, keys); break;
            case Step::What::Time: break;
        }
        EXPECT_EQ(keys, step.keys) << story << ", step " << i;
    }
}

TEST(PadKeys, APushIsOneKeyAndAHeldDirectionRepeatsAsAHeldKey) {
    // The second press without a release gives nothing, and A held for two seconds does not
    // repeat: only directions do.
    play("a button", {press(PadButton::A, 0, {ENTER}), press(PadButton::A, 10, {}),
                      later(2000), release(PadButton::A, 2100), press(PadButton::A, 2200, {ENTER})});
    play("Start, B, Back", {press(PadButton::Start, 0, {ENTER}), press(PadButton::B, 5, {ESC}),
                            press(PadButton::Back, 6, {ESC}), press(PadButton::Other, 7, {})});
    // The first repeat comes 500 ms after the push and the next 92 ms later, at 592. Moving from
    // 0.9 to 0.95 keeps the same direction, so it neither gives a key nor restarts the wait.
    play("the stick held", {stick(0.9, 0, 0, {RIGHT}), stick(0.95, 0.1, 100), later(499),
                            later(500, {repeated(RIGHT)}), later(591), later(592, {repeated(RIGHT)}),
                            stick(0.2, 0, 600), later(2000)});
    // Dips to 0.45 and 0.4 are still a held push; only the return to 0 at 83 ms lets go, so the
    // push at 100 ms is a new key.
    play("the stick wobbling at the edge", {stick(0.55, 0, 0, {RIGHT}), stick(0.45, 0, 16),
                                            stick(0.55, 0, 33), stick(0.4, 0, 50),
                                            stick(0.6, 0, 66), stick(0, 0, 83),
                                            stick(0.6, 0, 100, {RIGHT})});
    // Repeats missed between 500 and 3000 ms are not made up, and the next is counted from the
    // late one: 3000 + 92 = 3092.
    play("a program that came back late gets one repeat",
         {stick(0, -1, 0, {UP}), later(3000, {repeated(UP)}), later(3091),
          later(3092, {repeated(UP)})});
    play("the stick swept round", {stick(0, 1, 0, {DOWN}), stick(-1, 0.2, 100, {LEFT}),
                                   later(599), later(600, {repeated(LEFT)})});
    play("the d-pad", {press(PadButton::Up, 0, {UP}), later(500, {repeated(UP)}),
                       release(PadButton::Up, 550), later(1200), press(PadButton::Up, 1300, {UP})});
    // Letting go of Down gives LEFT again as a first press, not a repeat, and its delay starts
    // over: 200 + 500 = 700.
    play("a second d-pad button goes before the first, which then steers on",
         {press(PadButton::Left, 0, {LEFT}), press(PadButton::Down, 100, {DOWN}),
          release(PadButton::Down, 200, {LEFT}), later(699), later(700, {repeated(LEFT)}),
          release(PadButton::Left, 750), later(2000)});
    play("the d-pad goes before the stick",
         {stick(1, 0, 0, {RIGHT}), press(PadButton::Up, 100, {UP}),
          release(PadButton::Up, 200, {RIGHT}), stick(1, 0, 300), stick(0, 0, 400)});
}

// The d-pad's Right goes before the stick's Down, so the two pushes give one key. After
// release_all nothing waits to repeat, which next_repeat_us tells as -1, and ten seconds later no
// repeat comes.
TEST(PadKeys, APadThatGoesLetsGoOfEverythingWithoutAKey) {
    PadState pad;
    std::vector<InputKey> keys;
    pad.button(PadButton::Right, true, 0, keys);
    pad.stick(0, 1, 0, keys);
    ASSERT_EQ(keys, std::vector<InputKey>{RIGHT});
    EXPECT_EQ(pad.next_repeat_us(), PAD_REPEAT_DELAY_US);
    pad.release_all();
    keys.clear();
    pad.repeat_due(10'000'000, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(pad.next_repeat_us(), -1);
    // A button down when the pad went is a new press when it comes back.
    pad.button(PadButton::Right, true, 10'000'000, keys);
    EXPECT_EQ(keys, std::vector<InputKey>{RIGHT});
}

}  // namespace
}  // namespace kroupel

namespace kroupel {
namespace {

// The standard layout's bits: 12 up, 14 left.
constexpr std::uint32_t DPAD_UP = 1u << 12, DPAD_LEFT = 1u << 14;

// Each frame holds all buttons and the stick at once. Were the d-pad's release handled before the
// stick's, the stick would seem to steer for a moment and give a stray RIGHT in the first case;
// the second case shows that key is right when the stick really is still pushed a frame later.
TEST(PadKeys, AFrameIsTakenWholeSoLettingGoOfStickAndDpadTogetherGivesNoKey) {
    struct Frame {
        std::uint32_t buttons;
        double x, y;
        std::vector<InputKey> keys;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"both let go in one frame", {{0, 1, 0, {RIGHT}}, {DPAD_UP, 1, 0, {UP}}, {0, 0, 0, {}}}},
        {"the d-pad let go first: the stick steers on", {{DPAD_UP, 1, 0, {UP}}, {0, 1, 0, {RIGHT}}, {0, 0, 0, {}}}},
        {"the stick let go first: the d-pad still holds", {{DPAD_LEFT, 0, 1, {LEFT}}, {DPAD_LEFT, 0, 0, {}}, {0, 0, 0, {}}}},
        {"pressed together: the d-pad decides", {{DPAD_UP, 0, 1, {UP}}, {0, 0, 0, {}}}},
        {"A and B in one frame", {{1u | 2u, 0, 0, {ENTER, ESC}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadState pad;
        std::int64_t now = 0;
        for (const Frame& f : c.frames) {
            std::vector<InputKey> keys;
            // Frames are 16 ms apart and a case has at most three, so no repeat comes due and the
            // keys are those of the changes alone.
            pad.frame(f.buttons, f.x, f.y, now += 16'000, keys);
            EXPECT_EQ(keys, f.keys);
        }
    }
}

TEST(PadKeys, InTheQuitBoxEnterAnswersYesAndEscNo) {
    // The pair holds the letter for yes, then the one for no, so Enter becomes A in Czech and Y in
    // English. Keys other than Enter and Esc pass unchanged, and so do those two where no ANSWER
    // is being read.
    const KeysRead czech{KeysRead::ANSWER, {'A', 'N'}};
    const KeysRead english{KeysRead::ANSWER, {'Y', 'N'}};
    const KeysRead menu{KeysRead::LEFT_RIGHT | KeysRead::ENTER | KeysRead::ESC};
    EXPECT_EQ(answering_key(ENTER, czech), plain_key('A'));
    EXPECT_EQ(answering_key(ESC, czech), plain_key('N'));
    EXPECT_EQ(answering_key(ENTER, english), plain_key('Y'));
    EXPECT_EQ(answering_key(ESC, english), plain_key('N'));
    EXPECT_EQ(answering_key(UP, english), UP);
    EXPECT_EQ(answering_key(ENTER, menu), ENTER);
    EXPECT_EQ(answering_key(ESC, menu), ESC);
}

}  // namespace
}  // namespace kroupel
