// The game window's whole life: SDL's start, the window made and shown, and
// everything released at the end.
#pragma once

// Creates the window, delivers the creation message and shows the window.
// Returns 0 when SDL or the window could not be set up, SDL's error telling
// why; a display that answers no connection after a few tries counts too.
int OpenGameWindow();
// Releases what OpenGameWindow and OpenSound made.
void CloseGameWindow();
// The video driver is Wayland's: the compositor scales and moves the window.
bool CompositorScales();
