// What only the X server itself can tell the front-end. Each answer has a
// fallback for a window that is not on X.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

// A window's place on X: the connection it is on and its own id there.
struct XPlace {
    Display* display;  // null when the window is not on X11 (Wayland), or is null
    Window window;
};
// Whether `window` is on X11, and on which display.
XPlace XPlaceOf(SDL_Window* window);

// Where the pointer is on the screen. SDL's own answer can be stale on X11
// while the window moves under the pointer, so X is asked itself there.
void PointerOnScreen(int* x, int* y);
// Whether a window manager runs on the game window's screen; true when the
// window is not on X (the system places an owned box itself).
bool WindowManagerRuns();
// From here on an X error for a message sent to a window that closed before
// the server read it (SDL's wake-up sent to a window being closed, a key for
// a box just answered) passes: the message had nobody left to reach. Every
// other error still goes to the handler that was there before. Called before
// SDL opens its X connections, so that SDL's own handler hands errors on to
// this one and puts this one back when it closes them: SDL's last wake-up may
// only be answered while it closes.
void PassOverMessagesToClosedWindows();
// Asks the X box transient for one of `owners` to close, as its close button
// would; false when there is none (yet) or no X connection.
bool AskOwnedBoxToClose(SDL_Window* const* owners, int ownerCount);
// Presses and releases the key `keysym` (XK_Return, ...) in the X box
// transient for one of `owners`, as the keyboard would, while the box has
// the input focus; false when it has not, or there is none.
bool PressKeyInOwnedBox(SDL_Window* const* owners, int ownerCount, unsigned long keysym);
