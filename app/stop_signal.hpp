#pragma once
// SIGINT and SIGTERM ask a run to stop. The handler only raises a flag; the frame loops
// read it between frames, so the frame in progress (and any store write in it) finishes,
// the state dump is written and the store closes as on any other exit.
//
// SDL is told to install no handlers of its own: headless runs never read its quit event.

// Installs the handlers; call before anything initialises SDL.
void InstallStopSignals();
// A stop signal has arrived.
bool StopRequested();
