#pragma once
// SIGTERM and SIGINT end the program like the exit command (the settings are
// saved): the handler only writes to a pipe, and the event loop quits.
namespace kesto {

// Catches the signals from now on; call first thing in main.
void CatchQuitSignals();
// Quits the application's event loop when a caught signal arrives (or has
// arrived already); call once the application object exists.
void QuitApplicationOnSignals();
// True once such a signal has been handled: a signal that arrives while the
// start-up pumps events comes before the message loop runs, and quitting a
// loop that does not run yet does nothing, so the entry checks this first.
bool QuitSignalled();

}  // namespace kesto
