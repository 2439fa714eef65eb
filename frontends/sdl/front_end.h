// frontends/sdl holds the Linux program: the seam on SDL2, on X11 and Wayland.
// The SDL front-end's own record, which its files share: the window,
// the pictures, the font and the loop's flags. Only frontends/sdl includes this;
// nothing here knows a game rule.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "frontends/common/image_slots.h"
#include "seam/window_geometry.h"

using platform::CaptionHeight;
using platform::FrameSide;
using platform::WindowHeight;
using platform::WindowWidth;

struct SdlFrontEnd {
    SDL_Window* window;              // the one window, made by OpenGameWindow
    SDL_Surface* images[MaxImages];  // the catalogue, in the window surface's pixel format
    TTF_Font* font;                  // the one text font, from the embedded TrueType file
    Uint32 tickEvent;                // event type of a fall-timer tick
    Uint32 postedEvent;              // event type of a posted window message
    Uint32 soundEvent;               // event type of "a sound has been played to its end"
    Uint32 captionEvent;             // event type of a caption press or release SDL kept for a move (Wayland)
    Uint32 padEvent;                 // event type of "the pads are due to be read" (WaitForEvent)
    bool movedByCompositor;          // the caption drag is the compositor's (Wayland): see LetTheCompositorMove
    bool quitRequested;              // PostQuit has been called
    int exitCode;                    // what PostQuit asked main to return
    bool active;                     // has the keyboard focus, as last told to the game
    bool dialogOpen;                 // the name dialog runs its own loop
    bool dialogEnding;               // EndNameDialog has been called
    SDL_Rect dirty;                  // drawn since the surface was last shown, in game pixels (w 0: nothing)
    int scale;                       // every game pixel shows as scale by scale device pixels
    int pointRatio;                  // device pixels per window point: the compositor's scale, 1 on X11
    SDL_Surface* canvas;             // the 350 by 420 picture the game draws on, at a scale above 1 or
                                     // when presenting through the renderer
    SDL_Renderer* renderer;          // where the driver has no window surface (Wayland); else null
    SDL_Texture* texture;            // the renderer's copy of the canvas, streamed
    bool boxOpen;                    // the in-window message box runs its own loop
};

// The one record, defined with the window in window_setup.cpp.
extern SdlFrontEnd FrontEnd;
