// SIGINT and SIGTERM end the window's game as closing the window does. The
// handlers set a flag and write a byte into a pipe, which the window's wait
// on its X connection watches too, so that a signal wakes it at once even
// when it comes between a look at the flag and the sleep. A signal may land
// on the sound thread; the handlers do nothing else.
#pragma once

namespace kroupel {

// Installs the handlers in place of SDL's; false when the pipe cannot be made.
bool catch_window_signals();
// The handlers that were there before, for the end of the window.
void release_window_signals();

// The read end of the pipe: readable once a signal came.
int window_signal_fd();

// Whether SIGINT or SIGTERM came.
bool window_signal_came();

}  // namespace kroupel
