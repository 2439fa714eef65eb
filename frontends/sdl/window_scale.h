// The window's whole-number scale, the canvas the game draws on above scale
// 1, and the conversions between window points and game pixels.
#pragma once

#include <SDL.h>

// The whole-number scale for the window just made, from the desktop's Xft.dpi
// and the size of its screen's work area; 1 when the desktop sets none.
int ChooseWindowScale();
// The compositor's whole-number scale for the window just made: its size in
// device pixels over its size in points (1 on X11, which has no such ratio).
int ChooseDesktopScale();
// At a scale above 1, makes the canvas in the window surface's format.
bool OpenCanvas();
void CloseCanvas();
// What the game draws on: the window's own surface at scale 1, the canvas above.
SDL_Surface* GameSurface();
// A window point's coordinate as a game pixel's, rounded down.
int GamePixel(int windowPixel);
// Copies a rectangle of the canvas onto the window surface, each pixel k by k,
// and returns the window's rectangle to show; at scale 1 returns it as it is.
SDL_Rect ScaleOntoWindow(const SDL_Rect& game);
