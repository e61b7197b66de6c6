#include "frontends/page_store/page_store.h"

#include <emscripten.h>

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

// Moves the value of key to key.damaged-YYYYMMDD-HHMMSS (local time), with
// -2, -3, ... after it when that is taken; the new key into buffer. 1 when
// moved, 0 when the storage refused.
EM_JS(int, storage_set_aside, (const char* key, char* buffer, int capacity), {
    try {
        const name = UTF8ToString(key);
        const now = new Date();
        const two = n => String(n).padStart(2, "0");
        const stamp = now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + "-" +
                      two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds());
        let aside = name + ".damaged-" + stamp;
        for (let number = 2; localStorage.getItem(aside) !== null; ++number)
            aside = name + ".damaged-" + stamp + "-" + number;
        localStorage.setItem(aside, localStorage.getItem(name) || "");
        localStorage.removeItem(name);
        stringToUTF8(aside, buffer, capacity);
        return 1;
    } catch (error) {
        return 0;
    }
});

// Takes the Web Lock of that name, waiting wait_ms at most: 1 when held, 0
// when another tab held it all that time, -1 when the browser has no Web
// Locks (a page opened from a file): then the read and the write are one
// turn of the script, which no other tab's script splits on the same
// thread, and is all there is.
EM_ASYNC_JS(int, page_lock_take, (const char* name, int wait_ms), {
    if (!navigator.locks) return -1;
    const lockName = UTF8ToString(name);
    return await new Promise(resolve => {
        const stop = new AbortController();
        const timer = setTimeout(() => stop.abort(), wait_ms);
        navigator.locks.request(lockName, { signal: stop.signal }, () => {
            clearTimeout(timer);
            // Held until the program lets it go.
            return new Promise(release => {
                Module.kroupelLockRelease = release;
                resolve(1);
            });
        }).catch(() => resolve(0));
    });
});

EM_JS(void, page_lock_release, (), {
    const release = Module.kroupelLockRelease;
    Module.kroupelLockRelease = null;
    if (release) release();
});

EM_JS(void, console_tell, (const char* text), { console.warn(UTF8ToString(text)); });

// A line under the picture: the page's own words for what went wrong.
EM_JS(void, page_tell_line, (const char* text), {
    const lines = document.getElementById("kept-notice");
    if (!lines) return;
    const line = document.createElement("div");
    line.textContent = UTF8ToString(text);
    lines.appendChild(line);
    lines.hidden = false;
});

EM_JS(void, page_offer_link, (const char* replay), {
    if (window.kroupelReplay) kroupelReplay.offer(UTF8ToString(replay));
});

}  // namespace

namespace kroupel {

KeptRead PageKeptPlace::read_whole() {
    KeptRead value;
    int length = storage_length(key_.c_str(), int(largest_));
    if (length == -1) return value;
    if (length == -2) {
        value.status = KeptRead::Status::unreadable;
        value.problem = "the browser does not let the page use its local storage";
        return value;
    }
    if (length == -3) {
        value.status = KeptRead::Status::too_large;
        value.problem = "it is far larger than anything the game writes";
        return value;
    }
    std::string buffer(std::size_t(length) + 1, '\0');
    storage_copy(key_.c_str(), buffer.data(), length + 1);
    buffer.resize(std::size_t(length));
    value.status = KeptRead::Status::read;
    value.text = buffer;
    return value;
}

KeptReplaced PageKeptPlace::replace_whole(int wait_ms,
                                          const std::function<KeptChange(const KeptRead& now)>& change) {
    KeptReplaced result;
    int lock = page_lock_take(key_.c_str(), wait_ms);
    if (lock == 0) {
        result.status = KeptReplaced::Status::lock_busy;
        result.problem = "another tab of the game held its lock for too long";
        return result;
    }
    // From here to the release the script does not yield: no await.
    KeptChange wanted = change(read_whole());
    if (wanted.set_aside) {
        char aside[256] = {};
        if (!storage_set_aside(key_.c_str(), aside, sizeof aside)) {
            result.status = KeptReplaced::Status::not_set_aside;
            result.problem = "the browser's local storage is full or forbidden";
        } else {
            result.aside = aside;
        }
    }
    if (result.status == KeptReplaced::Status::done && wanted.write &&
        !storage_write(key_.c_str(), wanted.text.c_str())) {
        result.status = KeptReplaced::Status::failed;
        result.problem = "the browser's local storage is full or forbidden";
    }
    if (lock == 1) page_lock_release();
    return result;
}

void PageStore::keep_last(const std::string& replay) {
    page_offer_link(replay.c_str());
    KeptStore::keep_last(replay);
}

void tell_on_page(KeptStore& store, const Language* language) {
    store.on_notice([language](const StoreNotice& notice) {
        console_tell(("kroupel: " + notice_text(notice, Language::english)).c_str());
        page_tell_line(notice_text(notice, *language).c_str());
    });
}

}  // namespace kroupel
