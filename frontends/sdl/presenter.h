// The picture shown through SDL's renderer, where the driver gives no
// software window surface (Wayland).
#pragma once

#include <SDL.h>

// A renderer with a streaming texture, scaled nearest-neighbour, and the
// canvas it is fed from. False, SDL's error telling why, when none can be made.
bool OpenPresenter();
void ClosePresenter();
// Shows the canvas's rectangle `game` (in game pixels) through the renderer.
void PresentCanvas(const SDL_Rect& game);
