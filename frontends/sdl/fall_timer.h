// The fall timer's side that the loop sees, beside the seam's ArmTimer.
#pragma once

#include <SDL.h>

// Hands a fall-timer tick to the game, unless the timer was re-armed or
// stopped since it was queued.
void DeliverTick(const SDL_Event& tick);
// Stops the fall timer, whatever the game calls it.
void StopFallTimer();
