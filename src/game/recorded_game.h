// Recording a game as it is played, and playing a record back on a device:
// the record's keys enter the keyboard buffer at the very calls at which
// the recorded game took them, so the game goes exactly as it went.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/device.h"
#include "console/key_tap.h"
#include "store/game_record.h"
#include "state/run_state.h"

namespace kroupel {

// The day's seed: the same for everyone that day, different the next.
std::uint32_t daily_seed(std::string_view day);

// The settings and the field source of the run, for the record of a game.
GameRecord record_fields(const RunState& state);

// From its construction (just before run_game) the console's keys go into
// the record, with the generator's state and the console as they were.
class GameRecorder : public KeyTap {
public:
    GameRecorder(Console& console, GameRecord& record);
    ~GameRecorder() override;
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;
    // Writes the end into the record and lets the console go; false when the
    // game went beyond what a record may hold.
    bool finish(GameEnding ending, std::uint16_t score);

    void pump(std::uint64_t call, std::int64_t now_us, std::deque<ArrivedCode>& arrived,
              KeyBuffer& buffer) override;

private:
    Console& console_;
    GameRecord& record_;
    std::int64_t start_us_ = -1;
    bool too_long_ = false;
    bool attached_ = true;
};

// How a record is played: as fast as it goes (checking it, on a device whose
// clock jumps to the times it is asked to sleep until) or at the pace it was
// played, with the viewer's ESC ending it and Space pausing it.
enum class PlaybackPace { fast, live };

// A device that shows, sounds and times through another, while the keys
// come from the record. The console is built over it.
class GamePlayer : public Device, public KeyTap {
public:
    GamePlayer(Device& device, const GameRecord& record, PlaybackPace pace);

    const GameRecord& record() const { return record_; }
    bool stopped_by_viewer() const { return stopped_by_viewer_; }
    // Why the game did not go as recorded; empty while it does.
    const std::string& mismatch() const { return mismatch_; }
    bool all_keys_given() const { return next_ == record_.keys.size(); }
    // After the game: the device's keys reach the console again.
    void hand_keys_back() { keys_handed_back_ = true; }

    void present(const Screen& screen) override { device_.present(screen); }
    void pump_keys(std::deque<ArrivedCode>& queue) override;
    void wait_for_input() override;
    std::int64_t now_us() override { return device_.now_us(); }
    void sleep_until_us(std::int64_t time_us) override { device_.sleep_until_us(time_us); }
    void tone_start(unsigned hz, std::int64_t at_us) override { device_.tone_start(hz, at_us); }
    void tone_stop(std::int64_t at_us) override { device_.tone_stop(at_us); }
    LocalTime local_time() override { return device_.local_time(); }
    void set_title(std::string_view title) override { device_.set_title(title); }
    [[noreturn]] void end_program(int code) override;

    void pump(std::uint64_t call, std::int64_t now_us, std::deque<ArrivedCode>& arrived,
              KeyBuffer& buffer) override;

private:
    void take_viewer_keys();
    // The keys the viewer pressed since the last look: neither the scan
    // code after an extended key nor the repeats of a held key.
    const std::vector<std::uint8_t>& viewer_presses();
    void hold_until(std::int64_t at_us);
    void mismatch(const char* why);

    Device& device_;
    const GameRecord& record_;
    PlaybackPace pace_;
    std::deque<ArrivedCode> viewer_keys_;
    std::vector<std::uint8_t> viewer_presses_;
    std::size_t next_ = 0;  // the next keys of the record
    std::uint64_t call_ = 0;
    std::uint64_t waited_in_call_ = 0;
    std::int64_t start_us_ = -1;  // the program's time at the first call, less the pauses
    bool stopping_ = false;
    bool stopped_by_viewer_ = false;
    bool viewer_scan_code_next_ = false;
    bool keys_handed_back_ = false;
    std::string mismatch_;
};

struct PlaybackResult {
    bool as_recorded = false;  // the game ended as the record says, with all its keys
    std::string why_not;       // else why not (the viewer's ESC gives no reason)
    bool stopped_by_viewer = false;
    GameEnding ending = GameEnding::esc;
    std::uint16_t score = 0;
    std::int64_t played_ms = 0;  // the program's time the game took
};

// Plays the player's record on a console built over the player.
PlaybackResult play_back(Console& console, GamePlayer& player);

// Words for how a game ended.
const char* ending_words(GameEnding ending);

}  // namespace kroupel
