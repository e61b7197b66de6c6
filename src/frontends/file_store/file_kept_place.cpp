/*
 * Carries out the store's reads and changes on one file in a folder. A change is a callback:
 * replace_whole takes the lock, reads the file afresh, hands that to the callback and does what it
 * asks, so the decision rests on contents that no other holder of the lock can alter meanwhile. An
 * empty folder path means there is no place to keep anything, and each operation checks for it
 * first.
 */
#include "frontends/file_store/file_kept_place.h"

#include <unistd.h>

#include <cerrno>

#include "frontends/file_store/kept_file.h"

namespace kroupel {

FileKeptPlace::FileKeptPlace(KeptFolder folder, std::string file, std::string lock_file,
                             std::function<std::time_t()> now, std::size_t largest)
    : folder_(std::move(folder)), file_(std::move(file)), lock_file_(std::move(lock_file)),
      now_(std::move(now)), largest_(largest) {}

KeptPlaceName FileKeptPlace::name() const { return {path(), true}; }

namespace {

KeptRead as_kept_read(KeptFileRead file) {
    KeptRead read;
    switch (file.status) {
        case KeptFileRead::Status::missing: read.status = KeptRead::Status::missing; break;
        case KeptFileRead::Status::read: read.status = KeptRead::Status::read; break;
        case KeptFileRead::Status::too_large: read.status = KeptRead::Status::too_large; break;
        case KeptFileRead::Status::unreadable: read.status = KeptRead::Status::unreadable; break;
    }
    read.text = std::move(file.contents);
    read.problem = std::move(file.problem);
    return read;
}

}  // namespace

KeptRead FileKeptPlace::read_whole() {
    if (folder_.path.empty()) return {};
    return as_kept_read(read_kept_file(path(), largest_));
}

// Calls change at most once, and not at all when there is no folder, the folder cannot be made or
// the lock is busy. The status tells the caller which of these happened.
KeptReplaced FileKeptPlace::replace_whole(int wait_ms,
                                          const std::function<KeptChange(const KeptRead& now)>& change) {
    KeptReplaced result;
    if (folder_.path.empty()) {
        result.status = KeptReplaced::Status::no_place;
        result.problem = folder_.missing;
        return result;
    }
    // Assumed until the end, so the early returns below need only leave their problem text.
    result.status = KeptReplaced::Status::failed;
    // The lock file lies in this folder, so the folder has to exist before the lock is taken.
    result.problem = make_folders(folder_.path);
    if (!result.problem.empty()) return result;
    FolderLock lock;
    bool busy = false;
    result.problem = lock.take(folder_.path + "/" + lock_file_, wait_ms, &busy);
    if (busy) {
        result.status = KeptReplaced::Status::lock_busy;
        return result;
    }
    if (!result.problem.empty()) {
        // A folder nobody may write in: a damaged file there cannot be
        // moved aside either.
        if (change(as_kept_read(read_kept_file(path(), largest_))).set_aside)
            result.status = KeptReplaced::Status::not_set_aside;
        return result;
    }
    // What is there now: another copy may have saved since this one read.
    KeptChange wanted = change(as_kept_read(read_kept_file(path(), largest_)));
    // Moving aside comes before writing, since the write renames over whatever bears the name and
    // would destroy the damaged file. If the move fails, nothing is written.
    if (wanted.set_aside) {
        result.problem = move_aside(path(), now_(), result.aside);
        if (!result.problem.empty()) {
            result.status = KeptReplaced::Status::not_set_aside;
            result.aside.clear();
            return result;
        }
    }
    if (wanted.write) {
        result.problem = write_file_atomically(folder_.path, file_, wanted.text);
        if (!result.problem.empty()) return result;
    }
    // Also reached when the change asked for neither step: leaving the file alone counts as done.
    result.status = KeptReplaced::Status::done;
    return result;
}

void FileKeptPlace::remove_leftovers() {
    if (folder_.path.empty() || access(folder_.path.c_str(), F_OK) != 0) return;
    // Only between saves: the temporary file of a save going on now is that
    // copy's.
    FolderLock lock;
    // A wait of 0 means a single try; if the lock is held, the leftovers wait for another call.
    if (!lock.take(folder_.path + "/" + lock_file_, 0).empty()) return;
    // The suffix has to match the temporary name in write_file_atomically.
    unlink((path() + ".new").c_str());
}

}  // namespace kroupel
