// A replay in the page's address (#replay=...): shown before the game, with
// a line on the page that says so; and the clear word when the address asks
// for fields that exclude each other.
#pragma once

#include "frontends/browser/browser_device.h"
#include "frontends/native/launch_options.h"

namespace kroupel {

// Plays the address's replay, if it holds one, and returns once it is over;
// a line on the page says why when the address holds no game.
void play_replay_from_address(BrowserDevice& device);

// ?daily with ?random: says so on the page and stops there.
void refuse_daily_and_random(const LaunchOptions& options);

}  // namespace kroupel
