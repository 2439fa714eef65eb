// The message box's kinds of buttons, shared by the system box (SDL's) and
// the box drawn in the game's own window.
#pragma once

struct BoxChoice {
    int answer;         // the answer, in the seam's terms (platform::AnswerOk, ...)
    const char* label;  // "OK", "Yes", ...
    bool onReturn;      // Return presses it (and it has the default look)
    bool onEscape;      // Escape presses it
};

struct BoxKind {
    int buttons;           // the seam's button set (platform::Ok, YesNo, RetryCancel)
    BoxChoice choices[2];  // left to right
    int count;
    int closed;  // the answer when the box is closed without a button, or the program is asked to end
};
