/*
 * Keeps two text values in the browser's local storage, reached through small JavaScript
 * functions, and turns them into rows and settings and back. read_value fetches a value in two
 * steps, its length and then its bytes, and its status tells a missing value from an unreadable
 * one. Keeping something reads the stored value first and joins the new data to it; when that
 * value cannot be read or parsed, nothing is written over it. Problems go through tell, once for
 * each value.
 */
#include "frontends/page_store/page_store.h"

#include <emscripten.h>

#include <optional>

#include "store/best_players_merge.h"
#include "store/best_players_text.h"
#include "store/settings_text.h"

namespace {

// The value's length in UTF-8 bytes; -1 when there is none, -2 when the
// storage cannot be used (the browser forbids it), -3 when it is far larger
// than anything the game writes.
EM_JS(int, storage_length, (const char* key, int largest), {
    try {
        const value = localStorage.getItem(UTF8ToString(key));
        if (value === null) return -1;
        // The C++ side allocates by this number, so it has to be bytes: JavaScript's own length
        // counts UTF-16 units, one for an é that takes two bytes.
        const length = lengthBytesUTF8(value);
        return length > largest ? -3 : length;
    } catch (error) {
        return -2;
    }
});

EM_JS(void, storage_copy, (const char* key, char* buffer, int capacity), {
    try {
        // The capacity includes the closing zero. A null from getItem becomes an empty string.
        stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", buffer, capacity);
    } catch (error) {
        HEAP8[buffer] = 0;
    }
});

// 1 when the value is stored; else 0 (a full or forbidden storage).
EM_JS(int, storage_write, (const char* key, const char* value), {
    try {
        // setItem throws when the storage is full or denied, which the catch turns into 0.
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (error) {
        return 0;
    }
});

EM_JS(void, console_tell, (const char* text), { console.warn(UTF8ToString(text)); });

constexpr int LARGEST_VALUE = 64 * 1024;

struct StoredValue {
    enum class Status { missing, read, unreadable } status = Status::missing;
    std::string text;
    std::string problem;
};

StoredValue read_value(const char* key) {
    StoredValue value;
    int length = storage_length(key, LARGEST_VALUE);
    if (length == -1) return value;
    // Set ahead of the checks, so that both early returns below carry it; only a finished copy
    // changes it to read.
    value.status = StoredValue::Status::unreadable;
    if (length == -2) {
        value.problem = "the browser does not let the page use its local storage";
        return value;
    }
    if (length == -3) {
        value.problem = "it is far larger than anything the game writes";
        return value;
    }
    // One byte more for the zero that stringToUTF8 writes: a value of 5 bytes needs 6, and the
    // string is cut back to 5 afterwards.
    std::string buffer(std::size_t(length) + 1, '\0');
    storage_copy(key, buffer.data(), length + 1);
    buffer.resize(std::size_t(length));
    value.status = StoredValue::Status::read;
    value.text = buffer;
    return value;
}

}  // namespace

namespace kroupel {

// The flag covers every kind of problem with one value: after a failed read of the table a failed
// write of it stays silent, while the settings can still speak once.
void PageStore::tell(Kept& kept, const std::string& text) {
    if (kept.told) return;
    kept.told = true;
    console_tell(("kroupel: " + text).c_str());
}

std::vector<HighScoreEntry> PageStore::read_best_players() {
    StoredValue value = read_value(table_.key);
    // Nothing stored yet is no problem, so it is not told.
    if (value.status == StoredValue::Status::missing) return {};
    ReadBestPlayers read;
    if (value.status == StoredValue::Status::read) read = parse_best_players(value.text);
    std::string problem = value.status == StoredValue::Status::read ? read.problem : value.problem;
    if (!problem.empty())
        tell(table_, "the best players in the local storage (" + std::string(table_.key) +
                         ") could not be read (" + problem + "); they were left as they are");
    // Rows the parser gave beside a problem are still returned.
    return merge_best_players(read.rows, {});
}

std::vector<HighScoreEntry> PageStore::keep_best_players(const std::vector<HighScoreEntry>& rows) {
    // One synchronous turn from the read to the write: no other page's
    // script runs in between.
    StoredValue value = read_value(table_.key);
    std::vector<HighScoreEntry> kept;
    if (value.status == StoredValue::Status::unreadable) {
        tell(table_, "the best players could not be kept: " + value.problem);
        // The caller still gets its rows in merged form, though nothing was stored.
        return merge_best_players(rows, {});
    }
    if (value.status == StoredValue::Status::read) {
        ReadBestPlayers read = parse_best_players(value.text);
        if (!read.problem.empty()) {
            tell(table_, "the best players in the local storage (" + std::string(table_.key) +
                             ") could not be read (" + read.problem + "); they were left as they are");
            return merge_best_players(rows, read.rows);
        }
        kept = read.rows;
    }
    // Merged with what is stored at this moment, so that rows another page wrote since the last
    // read take part.
    std::vector<HighScoreEntry> merged = merge_best_players(rows, kept);
    if (!storage_write(table_.key, format_best_players(merged).c_str()))
        tell(table_, "the best players could not be kept: the browser's local storage is full "
                     "or forbidden");
    // Returned even when the write failed.
    return merged;
}

KeptSettings PageStore::read_settings() {
    StoredValue value = read_value(settings_.key);
    if (value.status == StoredValue::Status::missing) return {};
    ReadSettings read;
    if (value.status == StoredValue::Status::read) read = parse_settings(value.text);
    std::string problem = value.status == StoredValue::Status::read ? read.problem : value.problem;
    if (!problem.empty())
        tell(settings_, "the settings in the local storage (" + std::string(settings_.key) +
                            ") could not be read (" + problem + "); they were left as they are");
    return read.settings;
}

void PageStore::keep_settings(const KeptSettings& changes) {
    StoredValue value = read_value(settings_.key);
    KeptSettings kept;
    if (value.status == StoredValue::Status::unreadable) {
        tell(settings_, "the settings could not be kept: " + value.problem);
        return;
    }
    if (value.status == StoredValue::Status::read) {
        ReadSettings read = parse_settings(value.text);
        if (!read.problem.empty()) {
            tell(settings_, "the settings in the local storage (" + std::string(settings_.key) +
                                ") could not be read (" + read.problem + "); they were left as they are");
            // Leaves before the write, which would replace the text that could not be parsed.
            return;
        }
        kept = read.settings;
    }
    // The write replaces the whole text, so the settings already stored have to go in together
    // with the changes.
    if (!storage_write(settings_.key, format_settings(overlay(kept, changes)).c_str()))
        tell(settings_, "the settings could not be kept: the browser's local storage is full or forbidden");
}

}  // namespace kroupel
