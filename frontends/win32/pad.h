// The gamepad on Windows: XInput pads, read beside the keyboard and mouse and
// handed to the game as the keys and clicks they stand for (the one table in
// frontends/common/pad_map.h). XInput is loaded at run time, so the program
// starts where no XInput DLL exists; it is read only while the program is
// the active one: a few dozen times a second while a pad is connected, and
// every two seconds, to find one, while none is. Nothing here reaches the game but the messages a keyboard and a
// mouse would send.
#pragma once

#include <windows.h>

// Every message of the main window comes here before the game sees it: the
// program's activation starts and stops the reading, a device change looks
// for a new pad at once, the window's end stops it for good.
void PadWindowMessage(HWND window, UINT message, WPARAM wParam);
