/*
 * Fetches a replay that the page has decoded from its address, checks it, and plays it on the
 * browser's device before control goes back to the caller. The text crosses from script to C++ in
 * two steps: page_replay_length has the page decode it and gives its size, then page_replay_copy
 * fills a buffer of that size, so the length call comes first. Each way in which the address fails
 * to give a game ends in a single line on the page.
 */
#include "frontends/browser/page_replay.h"

#include <emscripten.h>

#include <string>

#include "startup/launch_options.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/replay/replay_show.h"
#include "store/game_record_text.h"

namespace {

// The length of the replay the address holds once the page has decoded it;
// -1 when it holds none, -2 when what it holds cannot be decoded.
EM_ASYNC_JS(int, page_replay_length, (), {
    return await kroupelReplay.fromAddress();
});

EM_JS(void, page_replay_copy, (char* buffer, int capacity), {
    stringToUTF8(kroupelReplay.addressText(), buffer, capacity);
});

EM_JS(void, page_replay_say, (const char* text), {
    kroupelReplay.say(UTF8ToString(text));
});

EM_JS(void, page_replay_over, (), {
    kroupelReplay.over();
});

// The promise never settles, so the program stays suspended here while the page itself remains
// responsive.
EM_ASYNC_JS(void, page_replay_halt, (), {
    await new Promise(() => {});
});

std::string replay_line(const kroupel::GameRecord& record) {
    bool czech = record.language == kroupel::Language::czech;
    std::string line = czech ? "Záznam hry z odkazu: ESC jej ukončí, mezerník zastaví."
                             : "A replay from a link: ESC ends it, Space pauses it.";
    if (record.fields == kroupel::FieldSource::daily)
        line += (czech ? " Hra dne " : " The daily game of ") + record.day + ".";
    return line;
}

}  // namespace

namespace kroupel {

void play_replay_from_address(BrowserDevice& device) {
    int length = page_replay_length();
    if (length == -1) return;
    std::string why;
    // The negative test comes first, so the cast only sees real lengths; -2 and a text over the
    // limit get the same answer.
    if (length < 0 || std::size_t(length) > REPLAY_MAX_BYTES) {
        why = "it is not a replay's link";
    } else {
        // One byte more than the text, because stringToUTF8 ends what it writes with a zero within
        // the capacity: a length of 10 needs 11 bytes, and the resize below drops the zero again.
        std::string text(std::size_t(length) + 1, '\0');
        page_replay_copy(text.data(), length + 1);
        text.resize(std::size_t(length));
        ReplayReading reading = read_replay(text);
        if (!reading.record) {
            why = reading.why_not;
        } else if (PlaybackResult check = verify_record(*reading.record); !check.as_recorded) {
            why = check.why_not;
        } else {
            page_replay_say(replay_line(*reading.record).c_str());
            play_replay(device, *reading.record);
            page_replay_over();
            return;
        }
    }
    page_replay_say(("This link holds no game: " + printable(why) + ".").c_str());
}

void refuse_daily_and_random(const LaunchOptions& options) {
    if (!options.daily_fields || !options.random_fields) return;
    page_replay_say("?daily and ?random exclude each other: the daily field is the same for everyone, "
                    "a random one is not.");
    for (;;) page_replay_halt();
}

}  // namespace kroupel
