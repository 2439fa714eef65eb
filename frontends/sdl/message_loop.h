// The message loop and the delivery of messages to the game's window
// procedure, which the dialogs' own loops share.
#pragma once

#include <SDL.h>

#include <cstdint>

// Hands one message to the game's window procedure, then shows what it drew.
void Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
// Delivers the events that reach the game whatever has the input (timer,
// posted messages, focus, minimise, exposure, close). False for others.
bool DeliverWindowEvent(const SDL_Event& event);
// Where the compositor alone can move a window (Wayland): a press on the
// caption asks it to, and still reaches the game as on X11.
void LetTheCompositorMove();
// Runs the message loop until the quit request; returns the exit code.
int RunMessageLoop();
