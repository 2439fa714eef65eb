// Showing what the game drew, and the text font and icon from the embedded
// resources, beside the seam's drawing calls.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

// Shows what has been drawn on the window surface since the last time.
void ShowSurface();
// Marks a rectangle of the window surface as drawn.
void MarkDrawn(const SDL_Rect& rect);
// Writes `length` bytes of Windows-1252 text at x,y in black; the surface's
// clip rectangle applies. Returns the width written.
int DrawText1252(int x, int y, const char* text, int length);
// Width in pixels of `length` bytes of Windows-1252 text.
int TextWidth1252(const char* text, int length);
// The font's dialog base units: average character width and line height.
void DialogBaseUnits(int* baseX, int* baseY);
// The text font from the embedded TrueType file, or null.
TTF_Font* OpenTextFont();
// The window icon from the embedded 32-bit BMP, or null.
SDL_Surface* LoadIconSurface();
