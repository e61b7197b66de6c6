/*
 * Turns a name into a game record and checks it by playing it. A name goes through
 * kept_game_named, which yields a kept game's text or marks the name as a file for
 * read_replay_file; read_replay then parses the text. checked_record and run_verify both accept a
 * record only when verify_record finds that it went as recorded. A failure travels up as a why_not
 * text and is printed once, on err.
 */
#include "frontends/replay/replay_runs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "store/game_record_text.h"
#include "store/kept_games.h"

namespace kroupel {

FileText read_replay_file(const std::string& path) {
    FileText file;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.why_not = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return file;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        file.why_not = "it is not a plain file";
        return file;
    }
    if (std::uint64_t(st.st_size) > REPLAY_MAX_BYTES) {
        ::close(fd);
        file.why_not = "it is longer than any game (" + std::to_string(REPLAY_MAX_BYTES >> 20) + " MiB)";
        return file;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The reason is taken before close, which may change errno.
            file.why_not = std::string("it cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return file;
        }
        if (got == 0) break;
        text.append(buffer, std::size_t(got));
        // Checked again while reading, since the file can grow after fstat; exactly
        // REPLAY_MAX_BYTES still passes.
        if (text.size() > REPLAY_MAX_BYTES) {
            ::close(fd);
            file.why_not = "it is longer than any game (" + std::to_string(REPLAY_MAX_BYTES >> 20) + " MiB)";
            return file;
        }
    }
    ::close(fd);
    // An empty file gives an empty text, not a missing one, so read_replay judges it.
    file.text = std::move(text);
    return file;
}

NamedRecord record_named(RunState& state, const std::string& name) {
    NamedRecord named;
    std::optional<std::string> text;
    NamedGame kept = kept_game_named(state, name);
    if (kept.is_file) {
        FileText file = read_replay_file(name);
        if (!file.text) {
            named.why_not = file.why_not;
            return named;
        }
        text = std::move(file.text);
    } else {
        if (!kept.text) {
            named.why_not = kept.why_not;
            return named;
        }
        text = std::move(kept.text);
    }
    ReplayReading reading = read_replay(*text);
    if (!reading.record) {
        named.why_not = reading.why_not;
        return named;
    }
    named.record = std::move(reading.record);
    return named;
}

std::optional<GameRecord> checked_record(RunState& state, const std::string& name, std::FILE* err) {
    NamedRecord named = record_named(state, name);
    std::string why = named.why_not;
    if (named.record) {
        // A record that parses can still fail here; why then comes from the playback, not from the
        // reading.
        PlaybackResult result = verify_record(*named.record);
        if (result.as_recorded) return named.record;
        why = result.why_not;
    }
    std::fprintf(err, "kroupel: %s is not a game: %s\n", printable(name).c_str(), printable(why).c_str());
    return std::nullopt;
}

int run_verify(RunState& state, const std::string& name, std::FILE* out, std::FILE* err) {
    NamedRecord named = record_named(state, name);
    std::string why;
    if (named.record) {
        PlaybackResult result = verify_record(*named.record);
        if (result.as_recorded) {
            // The verdict goes to out and a refusal to err, so a caller can separate them.
            std::fprintf(out, "%s\n", verdict_line(*named.record, result).c_str());
            return 0;
        }
        why = result.why_not;
    } else {
        why = named.why_not;
    }
    std::fprintf(err, "kroupel: %s is not a game: %s\n", printable(name).c_str(), printable(why).c_str());
    return 1;
}

}  // namespace kroupel
