/*
 * Writes a game record as lines of words and reads such text back. read_replay checks the bytes
 * and cuts the text into numbered lines; Reader then takes the lines in one fixed order, the order
 * replay_text writes them in, so a change to one side needs the same change to the other. Key
 * lines hold the difference from the key line before, not totals. Reading stops at the first
 * fault, and the answer is then a reason without a record.
 */
#include "store/game_record_text.h"

#include <charconv>
#include <vector>

namespace kroupel {

namespace {

constexpr std::string_view FIRST_WORDS = "kroupel replay ";

// Reader::keys matches these same words, so both lists must change together. field_eaten is
// written as "field".
const char* ending_word(GameEnding ending) {
    switch (ending) {
        case GameEnding::wall: return "wall";
        case GameEnding::poison: return "poison";
        case GameEnding::body: return "body";
        case GameEnding::esc: return "esc";
        case GameEnding::field_eaten: return "field";
    }
    return "esc";
}

// Each code brings its own leading space, so the result can follow the two numbers of a key line
// directly. Code 72 and then its repeat give " 72 72r".
std::string code_tokens(const std::vector<ArrivedCode>& codes) {
    std::string text;
    for (const ArrivedCode& code : codes) {
        text += ' ';
        text += std::to_string(code.code);
        if (code.repeat) text += 'r';
    }
    return text;
}

}  // namespace

// The record must already keep the rules of the reader for its text to be read back: calls that
// rise from one entry to the next, times that never fall, at least one code in each entry, and a
// real day for a daily game.
std::string replay_text(const GameRecord& record) {
    std::string text = std::string(FIRST_WORDS) + std::to_string(REPLAY_VERSION) + "\n";
    text += record.language == Language::english ? "language en\n" : "language cs\n";
    text += record.letter_keys ? "steering letters\n" : "steering arrows\n";
    text += record.sound_off ? "sound off\n" : "sound on\n";
    switch (record.fields) {
        case FieldSource::classic: text += "fields classic\n"; break;
        case FieldSource::random: text += "fields random\n"; break;
        case FieldSource::daily: text += "fields daily " + record.day + "\n"; break;
    }
    text += "seed " + std::to_string(record.seed) + "\n";
    text += "attribute " + std::to_string(record.attribute) + "\n";
    text += "cursor " + std::to_string(record.cursor_start) + " " + std::to_string(record.cursor_end) + "\n";
    std::string flags;
    if (record.pending.scan_code_first) flags += 's';
    if (record.pending.repeat_waiting) flags += 'r';
    // One letter carries two flags: k means a scan code is to come and will be kept, d that it is
    // to come and will not. keeping_scan_code is not written when no scan code is to come.
    if (record.pending.scan_code_to_come) flags += record.pending.keeping_scan_code ? 'k' : 'd';
    // The dash holds the place of the marks, so that the codes begin at the third word whether or
    // not a mark is set.
    if (flags.empty()) flags = "-";
    text += "pending " + flags;
    for (std::uint8_t code : record.pending.codes) text += " " + std::to_string(code);
    text += "\n";
    std::uint64_t call = 0;
    std::int64_t at_ms = 0;
    for (const RecordedKeys& keys : record.keys) {
        // Keys at call 5 after 100 ms and at call 9 after 260 ms become lines starting "5 100" and
        // "4 160". The calls are unsigned, so an entry out of order would wrap to a huge step.
        text += std::to_string(keys.call - call) + " " + std::to_string(keys.at_ms - at_ms) +
                code_tokens(keys.codes) + "\n";
        call = keys.call;
        at_ms = keys.at_ms;
    }
    // The number of calls is the total from the start of the game, not a step from the last key
    // line.
    text += "end " + std::to_string(record.calls) + " " + ending_word(record.ending) + " " +
            std::to_string(record.score) + "\n";
    return text;
}

bool is_day_text(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // The places of the digits, with the two dashes left out. This has to pass before number below
    // may turn characters into values.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // The month must be known to be 1 to 12 before it serves as an index into DAYS. The upper end
    // of the years needs no test, as four digits cannot exceed 9999.
    if (year < 2000 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February counts 28 in the table and gains a day in a leap year: 2024-02-29 passes as 29 <=
    // 28 + 1, while 2100-02-29 fails because 2100 divides by 100 but not by 400.
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

namespace {

// One line cut into its words at single spaces.
struct Line {
    // Counted from 1, for the reasons given to the reader.
    std::size_t number = 0;
    std::vector<std::string_view> words;
};

// A decimal number without sign or leading zeros, at most `most`.
bool read_number(std::string_view word, std::uint64_t most, std::uint64_t& value) {
    // The largest 64-bit number has 20 digits. A 20-digit word that is still too large is caught
    // by the error from from_chars.
    if (word.empty() || word.size() > 20) return false;
    // Gives each number a single spelling: "0" is accepted, "007" is not.
    if (word.size() > 1 && word[0] == '0') return false;
    for (char ch : word)
        if (ch < '0' || ch > '9') return false;
    // value may be written even when it turns out to be above the limit, so callers use it only
    // after a true answer.
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size() && value <= most;
}

// Walks the lines with at_ as the index of the next one to take. Each step returns false after
// setting why_, which read then hands out through fail. The words are views into the text given to
// read_replay, which must outlive the reading; the record keeps copies.
class Reader {
public:
    explicit Reader(std::vector<Line> lines) : lines_(std::move(lines)) {}

    ReplayReading read() {
        GameRecord record;
        // The chain stops at the first step that fails, so why_ holds the reason for the earliest
        // fault. The steps depend on this order, since each takes the line where the one before
        // stopped.
        if (!header() || !language(record) || !steering(record) || !sound(record) || !fields(record) ||
            !seed(record) || !attribute(record) || !cursor(record) || !pending(record) || !keys(record))
            return fail();
        if (at_ < lines_.size()) return fail_at(lines_[at_], "more follows the end of the game");
        ReplayReading reading;
        reading.record = std::move(record);
        return reading;
    }

private:
    ReplayReading fail() {
        ReplayReading reading;
        reading.why_not = why_;
        return reading;
    }
    ReplayReading fail_at(const Line& line, const std::string& why) {
        why_ = "line " + std::to_string(line.number) + ": " + why;
        return fail();
    }
    bool bad(const Line& line, const std::string& why) {
        why_ = "line " + std::to_string(line.number) + ": " + why;
        return false;
    }
    // The next line, which must begin with `name` and have `words` words in all.
    const Line* next(std::string_view name, std::size_t words_at_least, std::size_t words_at_most) {
        if (at_ >= lines_.size()) {
            why_ = "it is cut short: the line '" + std::string(name) + "' is missing";
            return nullptr;
        }
        // The line is taken even if it proves wrong, which does no harm as the reading then ends.
        // The pointer returned stays valid because lines_ does not change while reading.
        const Line& line = lines_[at_++];
        if (line.words.empty() || line.words[0] != name) {
            bad(line, "'" + std::string(name) + "' was expected here");
            return nullptr;
        }
        if (line.words.size() < words_at_least || line.words.size() > words_at_most) {
            bad(line, "'" + std::string(name) + "' has the wrong number of values");
            return nullptr;
        }
        return &line;
    }
    // The word must exist: callers have checked the number of words first. what begins the reason,
    // as in "the seed is not a number from 0 to 4294967295".
    bool number(const Line& line, std::size_t word, std::uint64_t most, std::uint64_t& value,
                const char* what) {
        if (read_number(line.words[word], most, value)) return true;
        return bad(line, std::string(what) + " is not a number from 0 to " + std::to_string(most));
    }

    bool header() {
        if (lines_.empty()) {
            why_ = "it is empty";
            return false;
        }
        // Does not go through next, so that a text of some other kind is told it is no replay,
        // instead of which word was expected.
        const Line& line = lines_[at_++];
        if (line.words.size() != 3 || line.words[0] != "kroupel" || line.words[1] != "replay") {
            why_ = "it is not a kroupel replay (its first line does not name one)";
            return false;
        }
        std::uint64_t version = 0;
        if (!read_number(line.words[2], 1'000'000'000, version)) {
            why_ = "it is not a kroupel replay (its first line names no version)";
            return false;
        }
        // Tested before any other line is looked at, so a text of another version is not judged by
        // the rules of this one.
        if (version != REPLAY_VERSION) {
            why_ = "it is a replay of version " + std::to_string(version) + "; this kroupel reads version " +
                   std::to_string(REPLAY_VERSION);
            return false;
        }
        return true;
    }
    bool language(GameRecord& record) {
        const Line* line = next("language", 2, 2);
        if (!line) return false;
        if (line->words[1] == "cs") record.language = Language::czech;
        else if (line->words[1] == "en") record.language = Language::english;
        else return bad(*line, "the language is cs or en");
        return true;
    }
    bool steering(GameRecord& record) {
        const Line* line = next("steering", 2, 2);
        if (!line) return false;
        if (line->words[1] == "arrows") record.letter_keys = false;
        else if (line->words[1] == "letters") record.letter_keys = true;
        else return bad(*line, "the steering is arrows or letters");
        return true;
    }
    bool sound(GameRecord& record) {
        const Line* line = next("sound", 2, 2);
        if (!line) return false;
        if (line->words[1] == "on") record.sound_off = false;
        else if (line->words[1] == "off") record.sound_off = true;
        else return bad(*line, "the sound is on or off");
        return true;
    }
    bool fields(GameRecord& record) {
        const Line* line = next("fields", 2, 3);
        if (!line) return false;
        std::string_view kind = line->words[1];
        if (kind == "daily") {
            // The count is tested before the third word is read, since next also lets a line of
            // two words through.
            if (line->words.size() != 3 || !is_day_text(line->words[2]))
                return bad(*line, "a daily game names its day as YYYY-MM-DD");
            record.fields = FieldSource::daily;
            record.day = std::string(line->words[2]);
            return true;
        }
        if (line->words.size() != 2) return bad(*line, "only a daily game names a day");
        if (kind == "classic") record.fields = FieldSource::classic;
        else if (kind == "random") record.fields = FieldSource::random;
        else return bad(*line, "the fields are classic, random or daily");
        return true;
    }
    bool seed(GameRecord& record) {
        const Line* line = next("seed", 2, 2);
        std::uint64_t value = 0;
        // A null line ends the test before it is followed, as in the steps below. The limit is the
        // largest 32-bit value, so the cast after it loses nothing.
        if (!line || !number(*line, 1, 0xFFFFFFFFu, value, "the seed")) return false;
        record.seed = static_cast<std::uint32_t>(value);
        return true;
    }
    bool attribute(GameRecord& record) {
        const Line* line = next("attribute", 2, 2);
        std::uint64_t value = 0;
        if (!line || !number(*line, 1, 255, value, "the attribute")) return false;
        record.attribute = static_cast<std::uint8_t>(value);
        return true;
    }
    bool cursor(GameRecord& record) {
        const Line* line = next("cursor", 3, 3);
        std::uint64_t start = 0, end = 0;
        if (!line || !number(*line, 1, 255, start, "the cursor's first line") ||
            !number(*line, 2, 255, end, "the cursor's last line"))
            return false;
        record.cursor_start = static_cast<std::uint8_t>(start);
        record.cursor_end = static_cast<std::uint8_t>(end);
        return true;
    }
    bool pending(GameRecord& record) {
        // At most the name, the marks and 2 * KEY_BUFFER_KEYS + 1 codes. A line with no codes is
        // allowed.
        const Line* line = next("pending", 2, 2 + 2 * KEY_BUFFER_KEYS + 1);
        if (!line) return false;
        std::string_view flags = line->words[1];
        KeyBufferState& state = record.pending;
        if (flags != "-") {
            for (char flag : flags) {
                bool* which = flag == 's' ? &state.scan_code_first
                              : flag == 'r' ? &state.repeat_waiting
                              : flag == 'k' || flag == 'd' ? &state.scan_code_to_come
                                                          : nullptr;
                // A mark may come only once. k and d lead to the same flag, so "kd" is refused
                // just as "ss" is, and an unknown letter leads to none.
                if (!which || *which) return bad(*line, "the pending keys' marks are s, r, and k or d");
                *which = true;
                if (flag == 'k') state.keeping_scan_code = true;
            }
        }
        for (std::size_t i = 2; i < line->words.size(); ++i) {
            std::uint64_t code = 0;
            if (!number(*line, i, 255, code, "a pending key code")) return false;
            state.codes.push_back(static_cast<std::uint8_t>(code));
        }
        // A fresh buffer tries the state and is thrown away: only its answer counts, and it covers
        // how marks and codes fit together.
        if (!KeyBuffer{}.restore(state)) return bad(*line, "no keyboard buffer holds these pending keys");
        return true;
    }
    bool keys(GameRecord& record) {
        std::uint64_t call = 0;
        std::int64_t at_ms = 0;
        for (;;) {
            if (at_ >= lines_.size()) {
                why_ = "it is cut short: the end of the game is missing";
                return false;
            }
            // Only looked at, not taken yet: the end line must stay in place for the part after
            // the loop.
            const Line& line = lines_[at_];
            if (!line.words.empty() && line.words[0] == "end") break;
            ++at_;
            if (line.words.size() < 3) return bad(line, "a key line holds a call, a time and codes");
            if (line.words.size() - 2 > REPLAY_MAX_CODES_PER_CALL)
                return bad(line, "more than " + std::to_string(REPLAY_MAX_CODES_PER_CALL) + " codes at one call");
            std::uint64_t step = 0, ms = 0;
            // Gives a minus sign its own reason; read_number would refuse it as no number. front
            // is allowed because read_replay lets no empty word through.
            if (line.words[0].front() == '-' || line.words[1].front() == '-')
                return bad(line, "keys out of order");
            if (!number(line, 0, REPLAY_MAX_CALLS, step, "the calls since the last keys") ||
                !number(line, 1, std::uint64_t(REPLAY_MAX_MS), ms, "the time since the last keys"))
                return false;
            // A call has one line for all its codes, so calls rise strictly. The time step may be
            // 0.
            if (step == 0) return bad(line, "keys out of order (two lines at one call)");
            call += step;
            at_ms += std::int64_t(ms);
            // Step and total are both limited on every line, so neither sum can grow far enough to
            // overflow.
            if (call > REPLAY_MAX_CALLS) return bad(line, "the keys go beyond the longest game");
            if (at_ms > REPLAY_MAX_MS) return bad(line, "the keys go beyond the longest game");
            RecordedKeys keys;
            keys.call = call;
            keys.at_ms = at_ms;
            for (std::size_t i = 2; i < line.words.size(); ++i) {
                std::string_view word = line.words[i];
                // "72r" is code 72 as a repeat. A lone "r" leaves an empty word, which read_number
                // refuses.
                bool repeat = !word.empty() && word.back() == 'r';
                if (repeat) word.remove_suffix(1);
                std::uint64_t code = 0;
                if (!read_number(word, 255, code))
                    return bad(line, "a key code is a number from 0 to 255, r after it for a repeat");
                keys.codes.push_back(ArrivedCode{static_cast<std::uint8_t>(code), repeat});
            }
            record.keys.push_back(std::move(keys));
        }
        const Line& line = lines_[at_++];
        if (line.words.size() != 4) return bad(line, "'end' holds the calls, the ending and the score");
        std::uint64_t calls = 0, score = 0;
        if (!number(line, 1, REPLAY_MAX_CALLS, calls, "the game's calls")) return false;
        std::string_view word = line.words[2];
        if (word == "wall") record.ending = GameEnding::wall;
        else if (word == "poison") record.ending = GameEnding::poison;
        else if (word == "body") record.ending = GameEnding::body;
        else if (word == "esc") record.ending = GameEnding::esc;
        else if (word == "field") record.ending = GameEnding::field_eaten;
        else return bad(line, "the ending is wall, poison, body, esc or field");
        if (!number(line, 3, REPLAY_MAX_SCORE, score, "the score")) return false;
        // Calls rise from line to line, so testing the last key line covers them all. Keys at the
        // final call itself are allowed.
        if (!record.keys.empty() && record.keys.back().call > calls)
            return bad(line, "keys after the end of the game");
        record.calls = calls;
        record.score = static_cast<std::uint16_t>(score);
        return true;
    }

    std::vector<Line> lines_;
    std::size_t at_ = 0;
    std::string why_;
};

}  // namespace

ReplayReading read_replay(std::string_view text) {
    ReplayReading reading;
    // Comes before the loop, so that no lines are built from a text of excessive size.
    if (text.size() > REPLAY_MAX_BYTES) {
        reading.why_not = "it is longer than any game (" + std::to_string(REPLAY_MAX_BYTES >> 20) + " MiB)";
        return reading;
    }
    std::vector<Line> lines;
    std::size_t number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        // Only a bare newline ends a line. A tab or a carriage return falls to the branch below
        // and is refused, so lines ending in both characters do not pass.
        if (ch == '\n') {
            Line line;
            line.number = number++;
            std::string_view body = text.substr(start, i - start);
            std::size_t from = 0;
            for (;;) {
                std::size_t space = body.find(' ', from);
                // At the last word space is npos, and substr cuts the too large length down to the
                // end of the line. An empty line yields one empty word and is refused below.
                line.words.push_back(body.substr(from, space - from));
                if (space == std::string_view::npos) break;
                from = space + 1;
            }
            for (std::string_view word : line.words) {
                if (word.empty()) {
                    reading.why_not = "line " + std::to_string(line.number) +
                                      ": words are parted by single spaces, with none at the ends";
                    return reading;
                }
            }
            lines.push_back(std::move(line));
            start = i + 1;
        } else if (ch < 0x20 || ch > 0x7E) {
            reading.why_not = "line " + std::to_string(number) + " holds a byte that is not plain text";
            return reading;
        }
    }
    // Something follows the last newline. If no line was completed, the start is compared with
    // FIRST_WORDS over the length both have: "kroupel re" is a replay cut short, "hello" is no
    // replay. An empty text passes here and is refused in Reader::header.
    if (start != text.size()) {
        if (lines.empty() && text.substr(0, std::min(text.size(), FIRST_WORDS.size())) !=
                                 FIRST_WORDS.substr(0, std::min(text.size(), FIRST_WORDS.size()))) {
            reading.why_not = "it is not a kroupel replay (its first line does not name one)";
            return reading;
        }
        reading.why_not = "it is cut short: its last line is unfinished";
        return reading;
    }
    return Reader(std::move(lines)).read();
}

}  // namespace kroupel
