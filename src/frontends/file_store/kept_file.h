// Reading and writing one kept file so that nothing is lost: a write goes to
// a temporary file in the same folder, is flushed to the disk and renamed
// over the old one, so that a crash at any instant leaves the old file or
// the new one; a lock file makes copies of the game that save at once take
// turns.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace kroupel {

// Larger than anything the game writes by far; a larger file is not ours.
inline constexpr std::size_t LARGEST_KEPT_FILE = 64 * 1024;

struct KeptFileRead {
    enum class Status { missing, read, too_large, unreadable };
    Status status = Status::missing;
    std::string contents;  // when read
    std::string problem;   // when unreadable, in plain words
};

// A symbolic link, a folder or anything but a plain file is unreadable; a
// file larger than largest is too large.
KeptFileRead read_kept_file(const std::string& path, std::size_t largest = LARGEST_KEPT_FILE);

// Makes the folder and those above it that are missing (only the user may
// look into new ones). Returns what went wrong, empty on success.
std::string make_folders(const std::string& folder);

// An exclusive lock on a lock file, held while the object lives.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Waits wait_ms at most: a game must never hang on another one.
    // Returns what went wrong, empty once the lock is held; busy tells
    // whether it was another copy's lock.
    std::string take(const std::string& lock_path, int wait_ms, bool* busy = nullptr);

private:
    int fd_ = -1;
};

inline constexpr const char* LOCK_HELD_TOO_LONG = "another copy of the game held its lock file for too long";

// Moves path to path.damaged-YYYYMMDD-HHMMSS (the local time of when), or
// with -2, -3, ... after it when that is taken: never over an earlier one.
// Returns what went wrong, empty on success; aside gets the new path.
std::string move_aside(const std::string& path, std::time_t when, std::string& aside);

// folder/name becomes contents, or stays as it was. before_rename runs when
// the new contents are on the disk under the temporary name (tests crash
// there). Returns what went wrong, empty on success.
std::string write_file_atomically(const std::string& folder, const std::string& name,
                                  const std::string& contents,
                                  const std::function<void()>& before_rename = {});

}  // namespace kroupel
