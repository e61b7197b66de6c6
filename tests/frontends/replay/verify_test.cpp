// kroupel --verify against good and bad files: a game that went as its file
// says prints its score and end; anything else says why it is not a game,
// in one printable line, and never crashes or hangs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/key_codes.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/virtual/virtual_device.h"
#include "game/game_loop.h"
#include "store/game_record_text.h"
#include "game/recorded_game.h"
#include "support/greedy_steering.h"
#include "tests/game/scripted_game.h"

namespace kroupel::testing {
namespace {

namespace fs = std::filesystem;

// A game that eats, turning at every chance, recorded as play_game records it.
std::string recorded_game_text() {
    // Console, state and recorder share this one device: the recorder is tied to the console
    // before run_game starts and closed by finish once the ending and the score are known.
    VirtualDevice device;
    Console console(device);
    console.set_text_attribute(GREEN_ON_BLACK);
    RunState state = default_run_state();
    GameRecord record = record_fields(state);
    GameRecorder recorder(console, record);
    // run_game writes the score through this reference; finish then puts the same number into the
    // record.
    std::uint16_t score = 0;
    GameEnding ending = run_game(console, state, score, greedy_steering(device, console, 150));
    EXPECT_TRUE(recorder.finish(ending, score));
    // The cases below write "esc" into their end lines by hand, so a game that ended in another
    // way would break them for a reason they don't mean to test.
    EXPECT_EQ(ending, GameEnding::esc);
    EXPECT_GT(score, 0);
    return replay_text(record);
}

// A temporary directory that lives as long as the object. Tests reuse one Folder for many files:
// file() overwrites what had the same name before.
struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kroupel-verify-XXXXXX").string();
        // mkdtemp replaces the six X's in place, hence the writable data() of a local string,
        // which is copied to path only afterwards.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~Folder() {
        // With an error_code remove_all reports a failed removal there instead of throwing, which
        // a destructor must not do.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name, const std::string& text) const {
        std::string at = path + "/" + name;
        // Binary, so that carriage returns, NULs and escape bytes reach the file as the case wrote
        // them. The unnamed stream closes at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(at, std::ios::binary) << text;
        return at;
    }
};

// What one run of run_verify gave: its code, 0 for a game and 1 for anything else in these tests,
// and all it wrote to each of its two streams.
struct Verdict {
    int code;
    std::string out, err;
};

std::string read_all(std::FILE* file) {
    // The stream was just written and stands at its end; without going back to the start the read
    // would find nothing.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, got);
    return text;
}

Verdict verify(const std::string& name) {
    RunState state;  // no keeper: as with --no-save
    // Temporary files stand in for stdout and stderr; they vanish when closed, so both are read
    // before the fclose calls.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The run itself happens in this initialiser. The two texts start empty and are filled from
    // the files only once it has returned.
    Verdict verdict{run_verify(state, name, out, err), "", ""};
    verdict.out = read_all(out);
    verdict.err = read_all(err);
    std::fclose(out);
    std::fclose(err);
    return verdict;
}

// True for text with exactly one newline, at its end, and only 0x20 to 0x7E before it. The loop
// stops short of that last newline, so one further in counts as a control character: "a\nb\n"
// fails. Empty text fails too.
bool one_printable_line(const std::string& text) {
    if (text.empty() || text.back() != '\n') return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || static_cast<unsigned char>(text[i]) > 0x7E) return false;
    return true;
}

// The text with its first line that begins with `from` replaced.
std::string with_line(const std::string& text, const std::string& from, const std::string& line) {
    // Searches from the back, so of several lines with this beginning the last is taken. The
    // file's first line has no newline before it: rfind gives npos, and npos + 1 wraps to 0, which
    // is how "kroupel replay" gets replaced. A beginning found nowhere would hit the first line as
    // well.
    std::size_t at = text.rfind("\n" + from) + 1;
    // The newline at `end` stays in the text, so `line` is given without one. The replaced line
    // must have a newline, or substr(npos) throws.
    std::size_t end = text.find('\n', at);
    return text.substr(0, at) + line + text.substr(end);
}

TEST(VerifyGame, AGameThatWentAsItsFileSaysPrintsItsScoreAndEnd) {
    Folder folder;
    const std::string text = recorded_game_text();
    GameRecord record = *read_replay(text).record;
    Verdict verdict = verify(folder.file("good.txt", text));
    EXPECT_EQ(verdict.code, 0) << verdict.err;
    EXPECT_TRUE(one_printable_line(verdict.out)) << verdict.out;
    // rfind with position 0 tries only the start of the text, so this checks a prefix and leaves
    // the rest of the line free.
    EXPECT_EQ(verdict.out.rfind("score " + std::to_string(record.score) + ": the creature ended with ESC", 0), 0u)
        << verdict.out;
    EXPECT_EQ(verdict.err, "");
}

// One way to spoil a good game. `make` gets the intact text each time, so the cases don't build on
// each other.
struct BadCase {
    const char* name;
    std::function<std::string(const std::string&)> make;  // from a good game's text
    const char* said;                                     // a part of the reason given
};

TEST(VerifyGame, ABadFileIsNoGameAndItSaysWhy) {
    const std::string good = recorded_game_text();
    const GameRecord record = *read_replay(good).record;
    // The cases edit the first, the second and the last key line, so the game needs several keys.
    ASSERT_GE(record.keys.size(), 4u);
    // The end line just as the good game has it, for the case that drops every key: only the keys
    // are then wrong.
    const std::string end_line = "end " + std::to_string(record.calls) + " esc " + std::to_string(record.score);
    const BadCase cases[] = {
        {"empty", [](const std::string&) { return std::string(); }, "it is empty"},
        {"not a replay", [](const std::string&) { return std::string("hello\n"); }, "not a kroupel replay"},
        {"a picture", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n"); }, "not plain text"},
        {"another version", [](const std::string& t) { return with_line(t, "kroupel replay", "kroupel replay 2"); },
         "version 2; this kroupel reads version 1"},
        {"no version", [](const std::string& t) { return with_line(t, "kroupel replay", "kroupel replay x"); },
         "names no version"},
        {"cut short in the keys", [](const std::string& t) { return t.substr(0, t.find("end ")); }, "cut short"},
        {"cut short in the header", [](const std::string& t) { return t.substr(0, t.find("seed")); }, "cut short"},
        {"cut inside the last line", [](const std::string& t) { return t.substr(0, t.size() - 1); }, "cut short"},
        {"keys out of order",
         [](const std::string& t) {
             std::size_t at = t.find("\n", t.find("pending")) + 1;  // the first key line
             std::size_t second = t.find('\n', at) + 1;
             // The first number of a key line counts calls on from the key before, so 0 puts the
             // second key at the same call as the first.
             return t.substr(0, second) + "0" + t.substr(t.find(' ', second));
         },
         "out of order"},
        {"a negative step", [](const std::string& t) {
             std::size_t at = t.find("\n", t.find("pending")) + 1;
             // Only a minus sign goes in before the first key's step; it is refused as a matter of
             // order.
             return t.substr(0, at) + "-" + t.substr(at);
         }, "out of order"},
        {"keys after the end",
         [&](const std::string& t) { return with_line(t, "end ", "end " + std::to_string(record.keys.back().call - 1) + " esc " + std::to_string(record.score)); },
         "keys after the end"},
        {"keys the game never reads",
         [&](const std::string& t) { return with_line(t, "end ", "end " + std::to_string(record.calls + 5) + " esc " + std::to_string(record.score)); },
         "ends elsewhere"},
        {"another score", [&](const std::string& t) { return with_line(t, "end ", "end " + std::to_string(record.calls) + " esc " + std::to_string(record.score + 1)); },
         "the game scores"},
        {"another end", [&](const std::string& t) { return with_line(t, "end ", "end " + std::to_string(record.calls) + " wall " + std::to_string(record.score)); },
         "ends elsewhere"},
        {"the last key missing",
         [&](const std::string& t) {
             // The character before "end " is the newline that closes the last key line. Starting
             // at - 2 steps over it, so rfind finds the newline before that line and `last` is
             // where the line begins.
             std::size_t last = t.rfind('\n', t.find("end ") - 2) + 1;
             return t.substr(0, last) + t.substr(t.find("end "));
         },
         "goes on past the end the record names"},
        {"no keys while the game waits for the first",
         [&](const std::string& t) { return t.substr(0, t.find("\n", t.find("pending")) + 1) + end_line + "\n"; },
         "keys end before the game does"},
        {"a score out of bounds", [&](const std::string& t) { return with_line(t, "end ", "end " + std::to_string(record.calls) + " esc 99999"); },
         "the score is not a number from 0 to 1382"},
        {"a seed out of bounds", [](const std::string& t) { return with_line(t, "seed", "seed 4294967296"); }, "the seed"},
        {"a huge call", [](const std::string& t) { return with_line(t, "end ", "end 99999999999999999999999 esc 0"); }, "the game's calls"},
        {"an attribute out of bounds", [](const std::string& t) { return with_line(t, "attribute", "attribute 256"); }, "the attribute"},
        {"sixteen keys pending",
         [](const std::string& t) { return with_line(t, "pending", "pending - 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"); },
         "no keyboard buffer"},
        {"a code out of bounds",
         [](const std::string& t) {
             std::size_t at = t.find("\n", t.find("pending")) + 1;
             // A whole key line is put in before the first one; its code 256 is one more than a
             // byte holds.
             return t.substr(0, at) + "1 0 256\n" + t.substr(at);
         },
         "a key code"},
        {"a bad day", [](const std::string& t) { return with_line(t, "fields", "fields daily 2027-02-30"); }, "YYYY-MM-DD"},
        {"an escape sequence", [](const std::string& t) { return with_line(t, "language", "language \x1b[2Jcs"); }, "not plain text"},
        {"a NUL", [](const std::string& t) { return with_line(t, "seed", std::string("seed 0\0", 7)); }, "not plain text"},
        {"a carriage return", [](const std::string& t) { return with_line(t, "seed", "seed 0\r"); }, "not plain text"},
        {"UTF-8", [](const std::string& t) { return with_line(t, "language", "language čs"); }, "not plain text"},
        {"two spaces", [](const std::string& t) { return with_line(t, "seed", "seed  0"); }, "single spaces"},
        {"more after the end", [](const std::string& t) { return t + "end 1 esc 0\n"; }, "more follows"},
        {"lines in another order",
         [](const std::string& t) {
             // Swaps two neighbouring lines. After this step there are two "sound" lines, and
             // with_line takes the last, the original one, so the next step turns that into the
             // steering line.
             std::string a = with_line(t, "steering", "sound on");
             return with_line(a, "sound", "steering arrows");
         },
         "was expected"},
        {"far too long", [](const std::string& t) { return t + std::string(REPLAY_MAX_BYTES, 'x'); }, "longer than any game"},
    };
    Folder folder;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Verdict verdict = verify(folder.file("bad.txt", c.make(good)));
        EXPECT_EQ(verdict.code, 1);
        EXPECT_EQ(verdict.out, "");
        // Some of these files hold escape bytes, NULs or UTF-8; whatever the reason quotes of them
        // must come out as printable ASCII.
        EXPECT_TRUE(one_printable_line(verdict.err)) << verdict.err;
        EXPECT_NE(verdict.err.find(c.said), std::string::npos) << verdict.err;
        EXPECT_NE(verdict.err.find(" is not a game: "), std::string::npos) << verdict.err;
    }
}

TEST(VerifyGame, ThingsThatAreNoFilesAreNoGames) {
    Folder folder;
    std::string fifo = folder.path + "/fifo";
    // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
    // here rather than fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The last two names ask for kept games, not paths, and the state that verify() passes has no
    // keeper to look in. /dev/zero would never come to an end if it were read.
    struct Case {
        std::string name;
        const char* said;
    } cases[] = {
        {folder.path, "not a plain file"},
        {fifo, "not a plain file"},  // opened without waiting for a writer
        {folder.path + "/missing", "cannot be opened"},
        {"/dev/zero", "not a plain file"},
        {folder.path + "/\x1b]2;owned\x07", "cannot be opened"},
        {"last", "no game is kept"},
        {"best:1", "no game is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Verdict verdict = verify(c.name);
        EXPECT_EQ(verdict.code, 1);
        // One of the names carries an escape sequence that sets a terminal's title, so the message
        // can't repeat the name byte for byte.
        EXPECT_TRUE(one_printable_line(verdict.err)) << verdict.err;
        EXPECT_NE(verdict.err.find(c.said), std::string::npos) << verdict.err;
    }
}

// Any cut, and any single byte changed, gives a verdict and nothing worse.
TEST(VerifyGame, EveryCutAndEveryChangedByteGivesAVerdict) {
    const std::string good = recorded_game_text();
    Folder folder;
    int games = 0;
    // Runs from the empty file to the text without its final newline, which is still refused; the
    // whole text is left out, as it is a game.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        Verdict verdict = verify(folder.file("cut.txt", good.substr(0, cut)));
        EXPECT_EQ(verdict.code, 1) << cut;
        EXPECT_TRUE(one_printable_line(verdict.err)) << verdict.err;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (char byte : {'0', '9', ' ', 'r', '\n', '\x1b'}) {
            std::string changed = good;
            // Writing the byte that is already there would leave the good game and count it as a
            // changed one.
            if (changed[at] == byte) continue;
            changed[at] = byte;
            Verdict verdict = verify(folder.file("changed.txt", changed));
            // Some changes may still leave a game that goes as its file says, so the code is
            // counted, not demanded; what must hold is one clean line on the stream that belongs
            // to the verdict.
            games += verdict.code == 0;
            EXPECT_TRUE(one_printable_line(verdict.code == 0 ? verdict.out : verdict.err))
                << verdict.out << verdict.err;
        }
    }
    // Passes whatever the count is.
    SUCCEED() << games << " changed files were still games";
}

}  // namespace
}  // namespace kroupel::testing
