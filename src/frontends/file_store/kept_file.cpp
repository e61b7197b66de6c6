/*
 * Does the system calls behind the kept files: bounded reads, folder making, locking, moving aside
 * and atomic replacement. Functions that can fail return a text that is empty on success, while
 * reads carry a status as well. Writers are expected to hold a FolderLock around
 * write_file_atomically, because its temporary name is the same for each save of a file.
 */
#include "frontends/file_store/kept_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace kroupel {

namespace {

std::string error_text(int error) { return std::strerror(error); }

void sleep_ms(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1'000'000};
    // When a signal interrupts it, nanosleep puts the time left into ts, so the next round sleeps
    // only the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool write_all(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, and the caller makes its message from errno.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // A write may take only part: with 4096 of 5000 bytes done, the next round offers the
        // remaining 904.
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

KeptFileRead read_kept_file(const std::string& path, std::size_t largest) {
    KeptFileRead result;
    // O_NONBLOCK: a named pipe put there must not stop the game.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int error = errno;
        // The result still has its initial status, missing, and no problem text: a first run is
        // not an error.
        if (error == ENOENT) return result;
        result.status = KeptFileRead::Status::unreadable;
        result.problem = error == ELOOP ? "it is a symbolic link, not a plain file" : error_text(error);
        return result;
    }
    struct stat info {};
    // The assumption for the branches below; only reaching the end of the file turns it into read.
    result.status = KeptFileRead::Status::unreadable;
    if (fstat(fd, &info) != 0) {
        result.problem = error_text(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = "it is not a plain file";
    } else if (std::size_t(info.st_size) > largest) {
        result.status = KeptFileRead::Status::too_large;
        result.problem = "it is far larger than anything the game writes";
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = error_text(errno);
                break;
            }
            if (n == 0) {
                result.status = KeptFileRead::Status::read;
                break;
            }
            result.contents.append(buffer, std::size_t(n));
            // It may grow while it is read.
            if (result.contents.size() > largest) {
                result.status = KeptFileRead::Status::too_large;
                result.problem = "it is far larger than anything the game writes";
                break;
            }
        }
    }
    close(fd);
    // A read that failed or grew too large midway leaves part of the text behind, which must not
    // pass for the whole.
    if (result.status != KeptFileRead::Status::read) result.contents.clear();
    return result;
}

std::string make_folders(const std::string& folder) {
    // For "/a/b" this makes "/a" at 2 and "/a/b" at 4. Starting at 1 skips the leading slash,
    // which would give an empty name.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return part + ": " + error_text(errno);
    }
    struct stat info {};
    // EEXIST above is also what mkdir gives for a plain file of that name, so the last part is
    // checked to be a folder.
    if (stat(folder.c_str(), &info) != 0) return error_text(errno);
    if (!S_ISDIR(info.st_mode)) return "it is not a folder";
    return "";
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing lets go of the lock
}

std::string FolderLock::take(const std::string& lock_path, int wait_ms, bool* busy) {
    if (busy) *busy = false;
    fd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd_ < 0) return error_text(errno);
    // Another copy holds the lock for the few milliseconds of its save.
    constexpr int STEP_MS = 10;
    // The lock is tried before the time is checked, so a wait of 0 still gets one try; a wait of
    // 25 gets four, at 0, 10, 20 and 30 ms of sleep.
    for (int waited = 0;; waited += STEP_MS) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return "";
        if (errno != EWOULDBLOCK && errno != EINTR) return error_text(errno);
        if (waited >= wait_ms) break;
        sleep_ms(STEP_MS);
    }
    close(fd_);
    // Keeps the destructor from closing the same number again, which could by then belong to
    // another file.
    fd_ = -1;
    if (busy) *busy = true;
    return LOCK_HELD_TOO_LONG;
}

std::string move_aside(const std::string& path, std::time_t when, std::string& aside) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    // The names tried are base, base-2 and so on up to base-999, moving on only when a name is
    // taken.
    for (int number = 1; number < 1000; ++number) {
        aside = number == 1 ? base : base + "-" + std::to_string(number);
        // Never over a name that is taken: an earlier file set aside stays.
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return "";
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return error_text(errno);
        // A file system that cannot rename so: a hard link is made only
        // where no name is.
        if (link(path.c_str(), aside.c_str()) == 0) {
            if (unlink(path.c_str()) != 0) {
                std::string problem = error_text(errno);
                // Takes back the new link, so that a failed move leaves the file under its old
                // name alone.
                unlink(aside.c_str());
                return problem;
            }
            return "";
        }
        if (errno != EEXIST) return error_text(errno);
    }
    return "too many damaged files are set aside already";
}

std::string write_file_atomically(const std::string& folder, const std::string& name,
                                  const std::string& contents,
                                  const std::function<void()>& before_rename) {
    std::string path = folder + "/" + name;
    // One fixed name: the caller holds the folder's lock, and a temporary
    // file that a crash left behind is simply replaced.
    std::string temporary = path + ".new";
    // O_EXCL below refuses an existing file, so a leftover has to go first; finding none is the
    // usual case.
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT) return error_text(errno);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  0644);
    if (fd < 0) return error_text(errno);
    std::string problem;
    // The contents are flushed before the rename; otherwise a crash could leave the final name on
    // a file whose data never reached the disk.
    if (!write_all(fd, contents) || fsync(fd) != 0) problem = error_text(errno);
    // Closing can report a write error too, but an earlier problem is the one kept.
    if (close(fd) != 0 && problem.empty()) problem = error_text(errno);
    if (problem.empty() && before_rename) before_rename();
    if (problem.empty() && rename(temporary.c_str(), path.c_str()) != 0) problem = error_text(errno);
    if (!problem.empty()) {
        // The file under the final name has not been touched at this point, so only the temporary
        // one is cleared away.
        unlink(temporary.c_str());
        return problem;
    }
    // The rename itself reaches the disk with the folder.
    int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file already stands under its name, so the result stays a success whether or not the
    // folder can be opened.
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return "";
}

}  // namespace kroupel
