// The kept files on a real file system: what is read back, what is never
// written over, crashes in the middle of a save, two copies saving at once,
// and folders that cannot be written.
#include "frontends/file_store/file_store.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/file_store/kept_file.h"
#include "store/best_players_text.h"
#include "store/settings_text.h"
#include "support/best_players_rows.h"
#include "support/copies_at_once.h"

namespace kroupel {
namespace {

namespace fs = std::filesystem;

// An empty folder for one test, removed with everything in it when the object goes. It must not be
// copied, since the destructor of the first copy to go would remove the folder under the other.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "kroupel-store-XXXXXX").string();
        // mkdtemp replaces the six X's in the string's own buffer with a unique ending and creates
        // the folder with mode 0700, so pattern must be writable and holds the real name
        // afterwards.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    // Removed whole, also where a test took the write permission away from a
    // folder inside it (which only root could otherwise remove).
    ~TemporaryFolder() {
        std::error_code ignored;
        // The root folder is opened up first, or the walk could not enter it. Inside the walk a
        // folder gets its rights back while the iterator stands on it, and the iterator goes down
        // into it at the next increment. Errors are ignored because a destructor must not throw.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored))
            if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
};

// Reads the bytes as they are. A file that is missing or cannot be opened gives an empty string,
// the same as an empty file, so tests that care about the difference ask fs::exists.
std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The unnamed stream is closed at the end of the statement, so the bytes
// can be read back on the next line. The folder must exist already.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

using testing::lines_of;
using testing::row;

// Both are defined further down, beside in_child, but a test before that point needs them.
std::string told_in_child(const std::function<std::string()>& body);
void lose_the_right_to_write();

// This run's results, one after the other; the rows shown after the last.
std::vector<HighScoreEntry> add(Store& store, const std::vector<HighScoreEntry>& results) {
    std::vector<HighScoreEntry> shown;
    for (const HighScoreEntry& result : results) shown = store.add_best_player(result);
    return shown;
}

// A store on the folders, quiet: the tests read its notices.
struct Folders {
    // The members are initialised in this order, each path from the ones above it, so root must
    // stay first. Only root exists on the disk: a test that puts a file in place before the first
    // save has to create the data or config folder itself.
    TemporaryFolder root;
    std::string data = root.path + "/data/kroupel";
    std::string config = root.path + "/config/kroupel";
    std::string table = data + "/best-players.txt";
    std::string settings = config + "/settings.txt";

    // Each call makes a separate store on the same paths. That is how the tests play a later run
    // of the game, or a second copy beside the first.
    FileStore store() const { return FileStore({data, ""}, {config, ""}, nullptr); }
};

TEST(KeptFolders, FollowTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string path;
    };
    // An empty or relative XDG value counts as not set and the home folder is used. An empty or
    // relative home gives no folder at all, so "relative" for both ends with an empty path.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/kroupel"},
        {nullptr, "/home/u", "/home/u/.local/share/kroupel"},
        {"", "/home/u", "/home/u/.local/share/kroupel"},
        {"relative/data", "/home/u", "/home/u/.local/share/kroupel"},  // to be ignored
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative", "relative", ""},
    };
    for (const Case& c : cases) {
        KeptFolder folder = kept_folder("XDG_DATA_HOME", c.xdg, c.home, "/.local/share");
        EXPECT_EQ(folder.path, c.path) << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
        // One of the two is filled and the other empty: either there is a path, or missing holds
        // the reason why there is none.
        EXPECT_EQ(folder.missing.empty(), !c.path.empty());
    }
    EXPECT_EQ(kept_folder("XDG_DATA_HOME", nullptr, nullptr, "/.local/share").missing,
              "neither XDG_DATA_HOME nor HOME is set to a folder");
}

TEST(FileStore, KeepsTheTableAndTheSettingsForTheNextRun) {
    Folders f;
    {
        FileStore store = f.store();
        EXPECT_TRUE(store.read_best_players().empty());  // nothing kept yet: no notice
        EXPECT_EQ(lines_of(add(store, {row("AB", 42), row("CD", 7)})),
                  lines_of({row("AB", 42), row("CD", 7)}));
        // A field without a value means no change. The two calls set different fields, keys and
        // language first, then sound, window and fullscreen, and the file must end up with all
        // five.
        store.keep_settings({true, std::nullopt, Language::english, std::nullopt, std::nullopt});
        store.keep_settings({std::nullopt, true, std::nullopt, WindowSize{1440, 800}, false});
        EXPECT_EQ(store.notices(), "");
    }
    EXPECT_EQ(contents_of(f.table), "kroupel best players, version 1\n"
                                    "[AB        ] 0042 25-12-2026 12:00:00\n"
                                    "[CD        ] 0007 25-12-2026 12:00:00\n"
                                    "end\n");
    // The second field is true when the sound is off, hence "sound off". The false at the end is
    // written as "fullscreen no", which is not the same as a setting that was never told and has
    // no line.
    EXPECT_EQ(contents_of(f.settings), "kroupel settings, version 1\nkeys letters\nsound off\n"
                                       "language en\nwindow 1440x800\nfullscreen no\nend\n");
    FileStore next = f.store();
    EXPECT_EQ(lines_of(next.read_best_players()), lines_of({row("AB", 42), row("CD", 7)}));
    EXPECT_TRUE((next.read_settings() ==
                 KeptSettings{true, true, Language::english, WindowSize{1440, 800}, false}));
    // Only the user may look into the folders it made.
    struct stat info {};
    // The mask 0777 leaves the permission bits and drops the file type that st_mode also carries.
    // The parent folder is checked too, since the store had to create both levels.
    ASSERT_EQ(stat(f.data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((f.root.path + "/data").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// What is at the table's place and is not the game's to mend (another
// version's file, a folder, a pipe, a link) is left exactly as it is: the
// game starts afresh, saves nothing over it, and says so once.
TEST(FileStore, NeverWritesOverAFileThatIsNotItsToMend) {
    // make puts the obstacle at the table's path, and told is the reason the notice must give for
    // leaving it alone.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::string told;
    };
    const std::string header = "kroupel best players, version 1\n";
    const std::string good = "[AB        ] 0042 25-12-2026 12:00:00\n";
    const Case cases[] = {
        {"another version",
         [&](const std::string& p) { write_text(p, "kroupel best players, version 2\n" + good + "end\n"); },
         "it is written in another version of the format"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is not a plain file"},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is not a plain file"},
        {"a symbolic link",
         [&](const std::string& p) {
             // The link points to a good table, so it is the link itself that is refused and not
             // what it leads to.
             write_text(p + ".real", header + good + "end\n");
             fs::create_symlink(p + ".real", p);
         },
         "it is a symbolic link, not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        fs::create_directories(f.data);
        c.make(f.table);
        // symlink_status looks at the link and not at its target. The bytes are read from a plain
        // file alone, because opening the named pipe for reading would wait for a writer that
        // never comes.
        auto before = fs::symlink_status(f.table).type();
        std::string bytes = fs::is_regular_file(fs::symlink_status(f.table)) ? contents_of(f.table) : "";
        {
            FileStore store = f.store();
            EXPECT_TRUE(store.read_best_players().empty());
            // A result of this run: it is shown but not kept there.
            EXPECT_EQ(store.add_best_player(row("NEW", 5)).size(), 1u);
            // The results of this run pile up in memory, one row and then two, although neither
            // reaches the disk.
            EXPECT_EQ(store.add_best_player(row("NEWER", 6)).size(), 2u);
            // One read and two results met the same obstacle, yet the whole text is compared, so a
            // second notice would fail here.
            EXPECT_EQ(store.notices(), "kroupel: the best players in " + f.table + " could not be read (" +
                                           c.told + "); the file was left as it is, and nothing was written over it\n");
        }
        EXPECT_EQ(fs::symlink_status(f.table).type(), before);
        if (fs::is_regular_file(fs::symlink_status(f.table))) {
            EXPECT_EQ(contents_of(f.table), bytes);
        }
        // No half-finished save may be left beside the obstacle.
        EXPECT_FALSE(fs::exists(f.table + ".new"));
        // Two entries are the obstacle and the lock file. The link case has a third, the real
        // table it points to.
        EXPECT_EQ(std::distance(fs::directory_iterator(f.data), fs::directory_iterator{}),
                  std::ptrdiff_t(fs::exists(f.table + ".real") ? 3 : 2));  // and the lock file
    }
}

// A damaged table is moved aside under a name that says so, its good rows
// are shown and kept in a new table, and saving goes on.
TEST(FileStore, MovesADamagedTableAsideAndKeepsItsGoodRows) {
    // told is the reason in the notice, and good_rows are the lines that must survive from text,
    // in their written form.
    struct Case {
        const char* what;
        std::string text;
        std::string told;
        std::vector<std::string> good_rows;
    };
    const std::string header = "kroupel best players, version 1\n";
    const std::string good = "[AB        ] 0042 25-12-2026 12:00:00";
    // The corrupt text is given its length of 8, or the string would end at the first zero byte.
    // Its literal is split after \x7f because the E that follows is a hexadecimal digit and would
    // be read into the escape. The truncated text has one whole row, then 20 characters of another
    // and no end line, so one row is good.
    const Case cases[] = {
        {"corrupt", std::string("\x7f" "ELF\x02\x01\0\0", 8), "its first line does not name the format", {}},
        {"truncated", header + good + "\n" + good.substr(0, 20), "it stops before its end line, as if cut off",
         {good}},
        {"empty", "", "it is empty", {}},
        {"a bad row", header + good + "\n[AB\x1b[2J    ] 0099 25-12-2026 12:00:00\nend\n",
         "1 line is not a row of the table", {good}},
        {"huge", header + std::string(1 << 20, 'A') + "\nend\n", "it is far larger than anything the game writes",
         {}},
    };
    // 4 January 2027, 22:15:30 in the local time zone.
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, and -1 for tm_isdst lets mktime find out about
    // summer time. Going through local time gives the same file name in whatever zone the test
    // runs.
    local.tm_year = 2027 - 1900, local.tm_mon = 0, local.tm_mday = 4;
    local.tm_hour = 22, local.tm_min = 15, local.tm_sec = 30, local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        fs::create_directories(f.data);
        write_text(f.table, c.text);
        // One set aside in the same second before: it stays.
        const std::string aside = f.table + ".damaged-20270104-221530";
        write_text(aside, "earlier");
        {
            // The fourth argument is the store's clock. Held at one moment, it makes the name of
            // the moved file known beforehand, and makes it collide with the earlier one, so the
            // ending -2 is needed.
            FileStore store({f.data, ""}, {f.config, ""}, nullptr, [&] { return when; });
            EXPECT_EQ(lines_of(store.read_best_players()), c.good_rows);
            EXPECT_EQ(store.notices(), "kroupel: the best players in " + f.table + " could not be read (" + c.told +
                                           "); the file was moved to " + aside +
                                           "-2, and what could be read of it is kept in a new one\n");
            // The new result joins the rows that were saved: a corrupt table gives 0 + 1 rows, a
            // truncated one 1 + 1.
            EXPECT_EQ(store.add_best_player(row("NEW", 5)).size(), c.good_rows.size() + 1);
        }
        EXPECT_EQ(contents_of(aside), "earlier");
        EXPECT_EQ(contents_of(aside + "-2"), c.text);
        // NEW has 5 points and the good row 42, so the new row belongs at the end of the list.
        std::vector<std::string> kept = c.good_rows;
        kept.push_back(format_best_players_row(row("NEW", 5)));
        EXPECT_EQ(lines_of(f.store().read_best_players()), kept);
    }
}

TEST(FileStore, ADamagedTableInAFolderThatCannotBeWrittenIsLeftAndNothingIsKept) {
    Folders f;
    fs::create_directories(f.data);
    const std::string damaged = "kroupel best players, version 1\n[AB        ] 0042 25-12-2026 12:00:00\nrubbish!\nend\n";
    write_text(f.table, damaged);
    // The owner may look, nobody may write.
    for (const std::string& folder : {f.root.path, f.root.path + "/data", f.data})
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The table itself stays writable for its owner. Moving it aside still fails, because a rename
    // needs the right to write in the folder and not in the file.
    fs::permissions(f.table, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read);
    // This runs in a child because the rights are given up for good, and the tests after this one
    // still need them.
    std::string told = told_in_child([&] {
        lose_the_right_to_write();
        FileStore store = f.store();
        std::string shown = std::to_string(store.read_best_players().size());
        shown += " " + std::to_string(store.add_best_player(row("NEW", 5)).size());
        return shown + "\n" + store.notices();
    });
    // "1 2" is one good row read, then two shown once NEW is added. The system's own reason stands
    // between head and tail and is not compared.
    const std::string head = "1 2\nkroupel: the best players in " + f.table +
                             " could not be read (1 line is not a row of the table), nor moved aside (";
    const std::string tail = "); the file was left as it is, and nothing will be kept\n";
    EXPECT_TRUE(told.starts_with(head) && told.ends_with(tail)) << told;
    for (const std::string& folder : {f.root.path, f.root.path + "/data", f.data})
        fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(contents_of(f.table), damaged);
}

// A newer version's lines are kept as they are, and do not stop saving.
TEST(FileStore, KeepsTheLinesItDoesNotKnow) {
    Folders f;
    fs::create_directories(f.config);
    fs::create_directories(f.data);
    write_text(f.settings, "kroupel settings, version 1\nsound off\nvolume 11\nend\n");
    write_text(f.table, "kroupel best players, version 1\n[AB        ] 0042 25-12-2026 12:00:00\n"
                        "replay AB 1234abcd\nend\n");
    {
        FileStore store = f.store();
        // The unknown volume line does not spoil the known one before it: sound off is read, and
        // the other fields stay without a value.
        EXPECT_TRUE((store.read_settings() ==
                     KeptSettings{std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}));
        store.keep_settings({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        EXPECT_EQ(store.read_best_players().size(), 1u);
        store.add_best_player(row("CD", 7));
        EXPECT_EQ(store.notices(), "");
    }
    // The new keys line goes to its own place ahead of sound, while the unknown line is kept after
    // the known ones and before the end line.
    EXPECT_EQ(contents_of(f.settings), "kroupel settings, version 1\nkeys letters\nsound off\nvolume 11\nend\n");
    EXPECT_EQ(contents_of(f.table), "kroupel best players, version 1\n[AB        ] 0042 25-12-2026 12:00:00\n"
                                    "[CD        ] 0007 25-12-2026 12:00:00\nreplay AB 1234abcd\nend\n");
}

// Runs body in a child process and returns its wait status.
int in_child(const std::function<void()>& body) {
    // _exit ends the child without running the destructors of the test's own objects, so the child
    // does not delete the folder its parent is still using. A failed EXPECT in body is not counted
    // in the parent either: what the child finds has to come back through its status, a file or a
    // pipe.
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(FileStore, ACrashBetweenWritingAndRenamingLeavesTheOldTable) {
    Folders f;
    { f.store().add_best_player(row("OLD", 10)); }
    const std::string old_table = contents_of(f.table);
    int status = in_child([&] {
        // The last argument is called when the new file is written but not yet renamed. Ending the
        // process there with status 3 lets the parent tell this exit from a body that ran to its
        // end with 0.
        write_file_atomically(f.data, BEST_PLAYERS_FILE, format_best_players({row("NEW", 20)}),
                              [] { _exit(3); });  // the power goes here
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    // The table's name changes hands in the rename alone, so until then a reader finds the old
    // bytes whole.
    EXPECT_EQ(contents_of(f.table), old_table);
    EXPECT_TRUE(fs::exists(f.table + ".new"));  // the new table, never renamed
    // The next run reads the old table and removes what was left.
    FileStore store = f.store();
    EXPECT_EQ(lines_of(store.read_best_players()), lines_of({row("OLD", 10)}));
    EXPECT_FALSE(fs::exists(f.table + ".new"));
    store.add_best_player(row("NEXT", 5));
    EXPECT_EQ(lines_of(f.store().read_best_players()), lines_of({row("OLD", 10), row("NEXT", 5)}));
    EXPECT_FALSE(fs::exists(f.table + ".new"));
    EXPECT_EQ(store.notices(), "");
}

TEST(FileStore, AKillAtAnyInstantOfASaveLeavesAWholeTable) {
    Folders f;
    { f.store().add_best_player(row("FIRST", 1)); }
    // The fixed seed repeats the same waits on each run, though the point of the save that the
    // kill hits still depends on the machine.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        // The child saves one result after another and never leaves its loop, so the kill ends it.
        // All 40 rounds share one folder, so a later child also starts from whatever an earlier
        // kill left behind.
        pid_t pid = fork();
        if (pid == 0) {
            FileStore store = f.store();
            for (int score = 2;; ++score) store.add_best_player(row("P" + std::to_string(score), score));
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(random));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // The file is parsed directly and not through a store, which could mend it first. An empty
        // problem means a whole table, and there must be rows because FIRST was saved before the
        // first round.
        ReadBestPlayers read = parse_best_players(contents_of(f.table));
        ASSERT_EQ(read.problem, "") << "round " << round << ":\n" << contents_of(f.table);
        ASSERT_FALSE(read.rows.empty());
    }
}

TEST(FileStore, CopiesSavingAtOnceLoseNoResult) {
    Folders f;
    constexpr int COPIES = 8;
    EXPECT_EQ(testing::copies_at_once(COPIES,
                                      [&](int copy) {
                                          // The store is made inside the copy's own body, so the
                                          // copies share nothing but the files.
                                          FileStore store = f.store();
                                          // Each copy started with an empty table and plays three games.
                                          for (int game = 0; game < 3; ++game)
                                              store.add_best_player(row("C" + std::to_string(copy) + "G" +
                                                                            std::to_string(game),
                                                                        copy * 10 + game));
                                          return store.notices().empty();
                                      }),
              0);
    // Eight copies with three games make 24 results, scored copy * 10 + game. The best five are
    // 72, 71 and 70 of copy 7, then 62 and 61 of copy 6; its 60 is already out. A save that wrote
    // over another copy's rows could lose one of them.
    EXPECT_EQ(lines_of(f.store().read_best_players()),
              lines_of({row("C7G2", 72), row("C7G1", 71), row("C7G0", 70), row("C6G2", 62),
                        row("C6G1", 61)}));
}

TEST(FileStore, EqualResultsOfTwoCopiesSavingAtOnceAreTwoRows) {
    Folders f;
    // The rows agree in every field, so the merge cannot take an equal row in the file for its own
    // result already saved: one of the two would be lost.
    EXPECT_EQ(testing::copies_at_once(2,
                                      [&](int) {
                                          FileStore store = f.store();
                                          store.read_best_players();
                                          // the same initials, score, day and second
                                          store.add_best_player(row("AB", 42));
                                          return store.notices().empty();
                                      }),
              0);
    EXPECT_EQ(lines_of(f.store().read_best_players()), lines_of({row("AB", 42), row("AB", 42)}));
}

// Another copy holds the lock: the game goes on at once, and the result is
// kept at the end when the lock is free by then, else given up and told.
TEST(FileStore, AResultWaitingForALockIsKeptAtTheEnd) {
    for (bool let_go : {true, false}) {
        SCOPED_TRACE(let_go ? "the lock is let go" : "the lock is held on");
        Folders f;
        { f.store().add_best_player(row("OLD", 10)); }
        const std::string old_table = contents_of(f.table);
        // Opened without O_CREAT, so the lock file must exist already. Saving OLD has made it.
        int held = open((f.data + "/best-players.lock").c_str(), O_RDWR);
        ASSERT_GE(held, 0);
        // flock ties the lock to this opening of the file and not to the process. The store opens
        // the lock file for itself and is therefore kept out, just as by another copy of the game.
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        std::string told;
        {
            FileStore store = f.store();
            EXPECT_EQ(store.read_best_players().size(), 1u);
            auto before = std::chrono::steady_clock::now();
            EXPECT_EQ(lines_of(store.add_best_player(row("NEW", 5))), lines_of({row("OLD", 10), row("NEW", 5)}));
            // A moment, not the seconds of the end's wait.
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(LOCK_WAIT_AT_END_MS / 2));
            // The new row is on the screen but not in the file. It waits in the store, and since
            // it may still be kept there is nothing to tell yet.
            EXPECT_EQ(contents_of(f.table), old_table);
            EXPECT_TRUE(store.policy().waiting());
            EXPECT_EQ(store.notices(), "");
            // held is the one descriptor of this lock, so closing it lets the lock go. This must
            // come before finish, which makes the last attempt.
            if (let_go) close(held);
            // Called by hand so that the notices can be read while the store still exists.
            store.policy().finish();
            told = store.notices();
        }
        if (let_go) {
            EXPECT_EQ(told, "");
            EXPECT_EQ(lines_of(f.store().read_best_players()), lines_of({row("OLD", 10), row("NEW", 5)}));
        } else {
            close(held);
            EXPECT_EQ(told, "kroupel: the best players could not be kept in " + f.table +
                                " (another copy of the game held its lock file for too long); what was there is as it was\n");
            EXPECT_EQ(contents_of(f.table), old_table);
        }
    }
}

TEST(FileStore, TwoCopiesChangingDifferentSettingsKeepBoth) {
    Folders f;
    // Both stores exist before either saves. The terminal's save comes second and must add its one
    // change to what the file holds by then, or the window's size and fullscreen would be lost.
    FileStore terminal = f.store(), window = f.store();
    window.keep_settings({std::nullopt, std::nullopt, std::nullopt, WindowSize{800, 600}, true});
    terminal.keep_settings({std::nullopt, true, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE((f.store().read_settings() ==
                 KeptSettings{std::nullopt, true, std::nullopt, WindowSize{800, 600}, true}));
}

// What the child's store told, through a pipe.
std::string told_in_child(const std::function<std::string()>& body) {
    int told[2];
    EXPECT_EQ(pipe(told), 0);
    // in_child waits for the child's end before anything is read here, so the text must fit into
    // the pipe's buffer. A longer one would leave the child waiting to write and the parent
    // waiting for the child.
    int status = in_child([&] {
        std::string text = body();
        (void)!write(told[1], text.data(), text.size());
    });
    // The parent's own writing end has to go, or read would never report the end of the text and
    // the loop below would not finish.
    close(told[1]);
    // A child that could not give up its rights ends with 99 and fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(told[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(told[0]);
    return text;
}

// Root may write anywhere: the child then gives up the capabilities that
// pass over the permission bits, and stays the folders' owner. (Playing as
// another user instead fails where that user cannot reach the temporary
// folder at all, as in a chroot whose root folder is closed to others.)
void lose_the_right_to_write() {
    // For any other user the permission bits hold already.
    if (geteuid() != 0) return;
    // The 0 means the calling thread. Version 3 of the interface spreads each set of capabilities
    // over two words of 32 bits, hence the array below.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) _exit(99);
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The word is the number divided by 32 and the bit is the remainder: CAP_DAC_OVERRIDE is
        // 1, so bit 1 of word 0. It is cleared in the permitted set too, as a capability left
        // there could be made effective again.
        data[capability / 32].effective &= ~(1u << (capability % 32));
        data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    if (syscall(SYS_capset, &header, data) != 0) _exit(99);
}

TEST(FileStore, AFolderThatCannotBeWrittenLeavesTheOldTableAndIsToldOnce) {
    Folders f;
    { f.store().add_best_player(row("OLD", 10)); }
    const std::string old_table = contents_of(f.table);
    for (const std::string& folder : {f.root.path, f.root.path + "/data", f.data})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // The folders were set to 0755 just above, and now the innermost loses its write bits and
    // becomes 0555. The child can reach and read the table but cannot create or rename anything
    // beside it.
    fs::permissions(f.data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string told = told_in_child([&] {
        lose_the_right_to_write();
        FileStore store = f.store();
        store.read_best_players();
        std::vector<HighScoreEntry> shown = store.add_best_player(row("NEW", 5));
        store.add_best_player(row("NEWER", 4));
        // The game plays on with its results on the screen.
        return std::to_string(shown.size()) + "\n" + store.notices();
    });
    // The 2 counts OLD and NEW, as shown after the first failed save. NEWER fails as well, but the
    // tail must follow the one notice directly, so it is told once.
    const std::string head = "2\nkroupel: the best players could not be kept in " + f.table + " (";
    const std::string tail = "Permission denied); what was there is as it was\n";
    EXPECT_TRUE(told.starts_with(head) && told.ends_with(tail)) << told;
    EXPECT_EQ(contents_of(f.table), old_table);
}

TEST(FileStore, AFullDiskLeavesTheOldTable) {
    Folders f;
    { f.store().add_best_player(row("OLD", 10)); }
    const std::string old_table = contents_of(f.table);
    std::string told = told_in_child([&] {
        // Writing past 40 bytes fails as a full disk does, half-way.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error where it would otherwise
        // kill the process. The first line of the table takes 32 bytes, so the cut falls 8 bytes
        // into the first row. The limit stays in the child and does not touch the pipe, which is
        // not a regular file.
        rlimit limit{40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
        FileStore store = f.store();
        store.add_best_player(row("NEW", 5));
        return store.notices();
    });
    EXPECT_EQ(told, "kroupel: the best players could not be kept in " + f.table +
                        " (File too large); what was there is as it was\n");
    EXPECT_EQ(contents_of(f.table), old_table);
    // The half-written new file is cleared away at once, not left for the next run.
    EXPECT_FALSE(fs::exists(f.table + ".new"));
}

TEST(FileStore, WithoutAHomeNothingIsKeptAndThatIsToldOnce) {
    FileStore store(kept_folder("XDG_DATA_HOME", nullptr, nullptr, "/.local/share"),
                    kept_folder("XDG_CONFIG_HOME", nullptr, nullptr, "/.config"), nullptr);
    EXPECT_TRUE(store.read_best_players().empty());
    EXPECT_EQ(store.read_settings(), KeptSettings{});
    EXPECT_EQ(store.notices(), "");  // nothing was lost yet
    // The rows still add up on the screen, 1 and then 2, with no folder to keep them in.
    EXPECT_EQ(store.add_best_player(row("A", 3)).size(), 1u);
    EXPECT_EQ(store.add_best_player(row("B", 2)).size(), 2u);
    store.keep_settings({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    // Two lost results give one line, and the settings have a line of their own with the variable
    // that belongs to them.
    EXPECT_EQ(store.notices(),
              "kroupel: the best players were not kept: neither XDG_DATA_HOME nor HOME is set to a folder\n"
              "kroupel: the settings were not kept: neither XDG_CONFIG_HOME nor HOME is set to a folder\n");
}

TEST(FileStore, TellsWhatWentWrongWhenItEnds) {
    Folders f;
    fs::create_directories(f.data);
    write_text(f.table, "kroupel best players, version 7\n");
    // The stream takes the place of the terminal. The store in the next line is a temporary, gone
    // at the end of its statement, and its destructor writes the notice.
    std::FILE* told = std::tmpfile();
    { FileStore(KeptFolder{f.data, ""}, KeptFolder{f.config, ""}, told).read_best_players(); }
    // The same stream was written and is now read, and C requires a move of the position between
    // the two.
    std::rewind(told);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, told), nullptr);
    EXPECT_EQ(std::string(line), "kroupel: the best players in " + f.table +
                                     " could not be read (it is written in another version of the format);"
                                     " the file was left as it is, and nothing was written over it\n");
    std::fclose(told);
}

}  // namespace
}  // namespace kroupel

namespace kroupel {
namespace {

// The folder comes from the environment: the notice at the end shows the
// control bytes in it as escapes, never as bytes the terminal obeys.
TEST(FileStore, ANoticeShowsControlBytesOfItsPathAsEscapes) {
    TemporaryFolder root;
    // A plain file stands where a parent folder is needed, so the folders below it cannot be
    // created, not even by root, and the save must fail with a notice that names the path.
    std::string blocker = root.path + "/file";
    write_text(blocker, "");
    // The second literal is split because the 2 would otherwise be read as one more digit of the
    // \x9b escape.
    FileStore store({blocker + "/\x1b]0;PWN\x07/kroupel", ""}, {blocker + "/\x9b" "2J", ""}, nullptr);
    store.add_best_player(row("A", 1));
    std::string notices = store.notices();
    // The escapes are octal with three digits: byte 0x1b becomes \033 and byte 0x07 becomes \007.
    EXPECT_NE(notices.find("/\\033]0;PWN\\007/kroupel"), std::string::npos) << notices;
    EXPECT_EQ(notices.find('\x1b'), std::string::npos) << ::testing::PrintToString(notices);
    EXPECT_EQ(notices.find('\x07'), std::string::npos) << ::testing::PrintToString(notices);
}

}  // namespace
}  // namespace kroupel
