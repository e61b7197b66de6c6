/*
 * Keeps recorded games in the browser's localStorage: the latest under one key, and those of the
 * best players' rows under keys with a common prefix. The C++ methods build the keys and call
 * small JavaScript functions, which catch storage exceptions so that none reaches the C++ side.
 * Reading takes two calls, one for the length and one to copy into a buffer of that size. Both
 * writing methods share told_, so a failure is reported once per keeper.
 */
#include "frontends/page_store/page_game_keeper.h"

#include <emscripten.h>

#include "game/game_record_text.h"
#include "state/run_state.h"
#include "store/kept_games.h"

namespace {

// 1 when stored; 0 when the storage is full or forbidden.
EM_JS(int, games_write, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (error) {
        return 0;
    }
});

// The value's length; -1 when there is none or it cannot be read.
EM_JS(int, games_length, (const char* key, int largest), {
    try {
        const value = localStorage.getItem(UTF8ToString(key));
        if (value === null) return -1;
        // Bytes in UTF-8, not JavaScript's own length: "é" counts 1 there but takes 2 bytes in the
        // buffer.
        const length = lengthBytesUTF8(value);
        return length > largest ? -1 : length;
    } catch (error) {
        return -1;
    }
});

EM_JS(void, games_copy, (const char* key, char* buffer, int capacity), {
    try {
        stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", buffer, capacity);
    } catch (error) {
        // Leaves an empty C string when the copy fails.
        HEAP8[buffer] = 0;
    }
});

// Removes the rows' games whose keys are not in the list (one a line).
EM_JS(void, games_keep_only, (const char* prefix, const char* wanted), {
    try {
        const start = UTF8ToString(prefix);
        const keep = new Set(UTF8ToString(wanted).split("\n"));
        // Gathered first and removed afterwards: removing inside the loop would shift the indices
        // and skip keys.
        const gone = [];
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (key.startsWith(start) && !keep.has(key)) gone.push(key);
        }
        for (const key of gone) localStorage.removeItem(key);
    } catch (error) {
    }
});

// Does nothing on a page that has not defined kroupelReplay.
EM_JS(void, games_offer_link, (const char* replay), {
    if (window.kroupelReplay) kroupelReplay.offer(UTF8ToString(replay));
});

EM_JS(void, games_tell, (const char* text), { console.warn(UTF8ToString(text)); });

std::optional<std::string> read_game(const std::string& key) {
    int length = games_length(key.c_str(), int(kroupel::REPLAY_MAX_BYTES));
    if (length < 0) return std::nullopt;
    // One byte more for the terminator stringToUTF8 writes: 5 bytes of text need 6. The resize
    // below cuts it off again.
    std::string buffer(std::size_t(length) + 1, '\0');
    games_copy(key.c_str(), buffer.data(), length + 1);
    buffer.resize(std::size_t(length));
    return buffer;
}

}  // namespace

namespace kroupel {

void PageGameKeeper::keep_last(const std::string& replay) {
    // Offered before the write, so a full storage does not cost the player the link.
    games_offer_link(replay.c_str());
    if (!games_write(LAST_GAME_KEY, replay.c_str()) && !told_) {
        told_ = true;
        games_tell("kroupel: the game could not be kept in the local storage (it is full, or forbidden)");
    }
}

std::optional<std::string> PageGameKeeper::read_last() { return read_game(LAST_GAME_KEY); }

void PageGameKeeper::keep_for_row(const HighScoreEntry& row, const std::string& replay,
                                  const std::vector<HighScoreEntry>& table) {
    std::string wanted;
    for (const HighScoreEntry& kept : table) wanted += ROW_GAME_KEY_PREFIX + row_game_file(kept) + "\n";
    // Done before the write, so that the space of games whose rows have left the table is free for
    // the new one.
    games_keep_only(ROW_GAME_KEY_PREFIX, wanted.c_str());
    std::string key = ROW_GAME_KEY_PREFIX + row_game_file(row);
    if (!games_write(key.c_str(), replay.c_str()) && !told_) {
        told_ = true;
        games_tell("kroupel: the game could not be kept in the local storage (it is full, or forbidden)");
    }
}

std::optional<std::string> PageGameKeeper::read_for_row(const HighScoreEntry& row) {
    return read_game(ROW_GAME_KEY_PREFIX + row_game_file(row));
}

}  // namespace kroupel
