// The message box drawn in the game's own window.
#pragma once

#include "frontends/sdl/box_kind.h"

// Runs the box inside the game window: caption, the text wrapped to its
// width, the buttons of `kind`, the keyboard and mouse of a system box.
// Paint, timer, posted and quit messages still reach the game meanwhile; a
// quit closes the box with kind.closed. Returns the answer, or
// platform::Failed when there is no window to draw it in. Text in
// Windows-1252.
int RunWindowBox(const char* text, const char* caption, const BoxKind& kind);
// Draws the open in-window box over whatever the game has drawn.
void DrawWindowBox();
