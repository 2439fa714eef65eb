// The watch that turns SIGTERM and SIGINT into the game's own quit.
#pragma once

// Makes SIGTERM and SIGINT end the program as Quit does (SDL's own handlers
// are kept out by a hint); false when the watch could not be set up.
bool WatchQuitSignals();
// Gives the two signals back to the system and ends the watch.
void StopWatchingQuitSignals();
// A signal has asked the program to end.
bool QuitSignalled();
