#pragma once
// SIGTERM and SIGINT end the program like the exit command (the settings are
// saved): the handler only writes to a pipe, and the event loop quits.
namespace kesto {
void QuitApplicationOnSignals();
}
