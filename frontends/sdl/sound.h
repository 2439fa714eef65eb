// The sound player's life, beside the seam's PlayWave.
#pragma once

// Opens the sound device and prepares the nine sounds; without a device the
// sounds stay silent and every call returns at once.
void OpenSound();
// Lets the sound device sleep when nothing is sounding.
void RestSound();
// Closes the sound device and frees the prepared sounds.
void CloseSound();
// Ends a waiting sound's wait at once (from the quit watch).
void WakeWaitingSound();
