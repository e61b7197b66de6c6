// The signals the terminal device acts on, as flags: the handlers set them
// and write a byte into a pipe that wakes the program's thread from a wait;
// the thread acts on them at its next call into the device. A signal may
// land on the sound thread, so the handlers do nothing else.
#pragma once

namespace kroupel {

// Installs the handlers; false when the pipe cannot be made.
bool catch_terminal_signals();
// Back to the defaults, for the end of the device.
void release_terminal_signals();

// The read end of the pipe: readable once a signal came.
int signal_wake_fd();
void drain_signal_wake_fd();

// A signal that ends the program (0: none): INT, TERM, HUP, QUIT and every
// other that would end it by default.
int terminating_signal();
bool signal_waiting();
// Each true once per signal, then cleared.
bool take_suspend_signal();
bool take_resize_signal();  // a resize, or a continue after a stop
void ask_for_resize();      // as if the terminal had been resized

// Stops the program with SIGTSTP as a shell expects, back here on SIGCONT.
void stop_by_signal();
// Ends the program the way the signal would have, so that the shell sees it.
[[noreturn]] void end_by_signal(int signal_number);

}  // namespace kroupel
