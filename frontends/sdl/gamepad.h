// Gamepads through SDL's game-controller layer, read by the front-end itself
// at a low rate while the game's window has the focus, so that the loops keep
// their blocking wait; what a reading means is frontends/common/pad_map.h's.
#pragma once

#include <SDL.h>

#include "frontends/common/pad_map.h"

// Starts the game-controller layer with its events turned off and opens the
// pads already plugged in. Without the layer the game plays on without pads.
void OpenPads();
// Closes the pads and the layer.
void ClosePads();
// Waits for the next event, as SDL_WaitEvent does, except that while the pads
// need reading (or looking for) it wakes when they are due and gives an
// event of type FrontEnd.padEvent. False on SDL's error.
bool WaitForEvent(SDL_Event* event);
// A reading while the game's window has the input: delivers the keys and
// presses on the painted controls the pads mean, as the keyboard and mouse
// would be delivered.
void ReadPadsInGame();
// A reading while a box or the name dialog has the input: writes the
// dialog's keys pressed since the last reading to `keys` (room for
// pad::PadEventRoom) and returns how many.
int ReadPadsInDialog(pad::DialogKey* keys);
// The same from a thread of its own while the system message box holds the
// main thread, which then reads no pad. The box, not the game window, has the
// focus then: the caller asks X whether it has when it hands a key over.
int ReadPadsBesideSystemBox(pad::DialogKey* keys);
// A pad is open.
bool PadsOpen();
// A dialog key as the keyboard event the in-window dialogs take: Return,
// Escape, Tab and Shift+Tab.
SDL_KeyboardEvent DialogKeyEvent(pad::DialogKey key);
