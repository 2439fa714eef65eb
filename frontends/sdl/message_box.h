// The system message box's side that the quit watch and the close-down see,
// beside the seam's ShowMessageBox.
#pragma once

// Closes an open system message box with its "closed" answer (from the quit
// watch); nothing when none is open.
void CloseSystemBox();
// Releases what the message boxes kept (the system box's stand-in owner).
void CloseMessageBoxes();
