// The name dialog drawn in the game's window, beside the seam's RunNameDialog.
#pragma once

// Draws the open name dialog over whatever the game has drawn.
void DrawNameDialog();
