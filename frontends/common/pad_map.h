// What a pad means to the game, one table for every front-end: a gamepad on
// any of the three, and the page's touch pad, which is a pad of six buttons.
// Each front-end reads its device into a mask of PadButton bits and hands the
// mask to a PadReader, which answers with what the player meant: the keys the
// game already takes, presses and releases on the painted buttons, and the
// keys of an open box or dialog. The front-end delivers those as it delivers
// its keyboard and mouse. Knows no device, no clock of its own and no rule
// of the game; never touches the keyboard or mouse paths.
#pragma once

#include "frontends/common/button_message.h"
#include "seam/messages.h"
#include "seam/window_geometry.h"

namespace pad {

// The pad's inputs the game answers, as bits of one mask. A stick pushed past
// the dead zone reads as the d-pad's left, right and down (StickButtons).
enum PadButton : unsigned {
    PadLeft = 1u << 0,
    PadRight = 1u << 1,
    PadUp = 1u << 2,
    PadDown = 1u << 3,
    PadSouth = 1u << 4,  // A on an Xbox pad, cross on a PlayStation pad
    PadEast = 1u << 5,   // B, circle
    PadStart = 1u << 6,  // Start, Options, Menu
    PadBack = 1u << 7,   // Back, Select, View, Share
};

// A stick reads as a direction once pushed past about 40 % of its travel, so
// that a stick resting a little off centre moves nothing. Pushed up it is
// nothing: turning stays on the d-pad and the south button, so that a stick
// pushed sideways a little high never turns the piece. Axes run from
// -32768 to 32767, y growing downward (SDL's and the browser's way; XInput's
// y grows upward and is turned over by its front-end).
constexpr int StickDeadZone = 13000;

constexpr unsigned StickButtons(int x, int y) {
    return (x < -StickDeadZone ? PadLeft : 0u) | (x > StickDeadZone ? PadRight : 0u) |
           (y > StickDeadZone ? PadDown : 0u);
}

// A held direction acts at once, then again after the first delay, then at a
// steady rate, as a held key does on a desktop. Pads send no repeat of their
// own; only the input pressed last repeats, as on a keyboard.
constexpr double RepeatDelay = 0.25;    // seconds from the press to the first repeat
constexpr double RepeatInterval = 0.05; // seconds between repeats after it

// Window points inside the painted controls a pad presses (the centres of
// their hit boxes): Go, Pause, and the high-score page's return-to-game
// button, which shares no point with any control of the game screen.
constexpr platform::WindowPoint GoPoint = {75, 73};
constexpr platform::WindowPoint PausePoint = {75, 107};
constexpr platform::WindowPoint ReturnToGamePoint = {174, 367};

// While the game's window has the input (no box or dialog open), an input
// is a key with its virtual-key code, or a press on a painted control that
// is released when the input is.
struct GameBinding {
    unsigned button;      // a PadButton
    unsigned virtualKey;  // the key it is, or 0 for a painted control
    bool repeats;         // held, it repeats as a key does
    platform::WindowPoint point;  // the painted control, when virtualKey is 0
};

constexpr GameBinding GameBindings[] = {
    {PadLeft, msg::VkLeft, true, {0, 0}},
    {PadRight, msg::VkRight, true, {0, 0}},
    {PadDown, msg::VkDown, true, {0, 0}},
    {PadUp, msg::VkUp, true, {0, 0}},
    {PadSouth, msg::VkUp, false, {0, 0}},
    // Start is Go; on the high-score page it first clicks the return-to-game
    // button, so that a pad alone gets back to the game after a game ends.
    {PadStart, 0, false, GoPoint},
    {PadBack, 0, false, PausePoint},
};

// In a message box and in the name dialog an input is one of the dialog's
// own keys, on its press only.
enum class DialogKey : unsigned {
    Return = 1,          // the default button, or the one that has the focus
    Escape = 2,          // as the Escape key: Cancel, where the box has one
    NextButton = 3,      // the focus to the next button, as Tab
    PreviousButton = 4,  // the focus to the button before, as Shift+Tab
};

struct DialogBinding {
    unsigned button;  // a PadButton
    DialogKey key;
};

constexpr DialogBinding DialogBindings[] = {
    {PadSouth, DialogKey::Return},
    {PadEast, DialogKey::Escape},
    {PadLeft, DialogKey::PreviousButton},
    {PadRight, DialogKey::NextButton},
};

// What a reading of the pad asks the front-end to deliver, in order.
enum class PadEventKind : unsigned {
    Key = 1,          // the key down message with `code` as its virtual key
    ButtonDown = 2,   // a left-button press at window point x, y
    ButtonUp = 3,     // a left-button release at window point x, y
};

struct PadEvent {
    PadEventKind kind;
    unsigned code;
    int x, y;
};

// The most events one reading can ask for: each of the eight inputs changing
// at once, Start's three among them.
constexpr int PadEventRoom = 12;

// One player's pad (every pad's mask is or'ed into one): what is held and
// which input repeats when. Plain data; a front-end keeps one.
struct PadReader {
    unsigned held = 0;       // the mask of the last reading
    unsigned repeating = 0;  // the input that repeats, or 0
    double due = 0;          // when it next repeats, in the front-end's seconds
};

namespace detail {
inline void Add(PadEvent* out, int& count, PadEventKind kind, unsigned code, platform::WindowPoint at) {
    if (count < PadEventRoom) out[count++] = PadEvent{kind, code, at.x, at.y};
}
}  // namespace detail

// A reading while the game's window has the input, at `now` seconds: the
// events for every input pressed or released since the last reading, and a
// due repeat. Returns how many it wrote to `out` (room for PadEventRoom).
inline int ReadGame(PadReader& reader, unsigned buttons, double now, PadEvent* out) {
    int count = 0;
    const unsigned pressed = buttons & ~reader.held;
    const unsigned released = reader.held & ~buttons;
    for (const GameBinding& binding : GameBindings) {
        if (binding.virtualKey != 0 || !(released & binding.button)) continue;
        detail::Add(out, count, PadEventKind::ButtonUp, 0, binding.point);
    }
    if (reader.repeating & ~buttons) reader.repeating = 0;
    // A repeat that fell due long ago (the game stood still for a waited
    // sound) is one repeat, never a burst.
    if (reader.repeating != 0 && now >= reader.due) {
        for (const GameBinding& binding : GameBindings) {
            if (binding.button == reader.repeating) {
                detail::Add(out, count, PadEventKind::Key, binding.virtualKey, {0, 0});
            }
        }
        reader.due = now + RepeatInterval;
    }
    for (const GameBinding& binding : GameBindings) {
        if (!(pressed & binding.button)) continue;
        if (binding.virtualKey != 0) {
            detail::Add(out, count, PadEventKind::Key, binding.virtualKey, {0, 0});
            if (binding.repeats) {
                reader.repeating = binding.button;
                reader.due = now + RepeatDelay;
            }
        } else {
            if (binding.button == PadStart) {
                detail::Add(out, count, PadEventKind::ButtonDown, 0, ReturnToGamePoint);
                detail::Add(out, count, PadEventKind::ButtonUp, 0, ReturnToGamePoint);
            }
            detail::Add(out, count, PadEventKind::ButtonDown, 0, binding.point);
        }
    }
    reader.held = buttons;
    return count;
}

// A reading while a box or the name dialog has the input: its keys, on
// their presses, written to `keys` (room for PadEventRoom). Nothing repeats
// in a dialog, and what was held when it opened acts only once it has been
// let go and pressed again.
inline int ReadDialog(PadReader& reader, unsigned buttons, DialogKey* keys) {
    int count = 0;
    const unsigned pressed = buttons & ~reader.held;
    for (const DialogBinding& binding : DialogBindings) {
        if ((pressed & binding.button) && count < PadEventRoom) keys[count++] = binding.key;
    }
    reader.held = buttons;
    reader.repeating = 0;
    return count;
}

// The game-window events of a reading as the messages the keyboard and the
// mouse give the game, for a front-end that makes its own messages: a key as
// the key-down message with its virtual key, a press or release on a painted
// control as the left-button message at its window point. `origin` is the
// window's outer corner on the screen; `send` takes a message, its wParam and
// its lParam, one at a time, in order.
template <typename Send>
void SendGameMessages(const PadEvent* events, int count, platform::ScreenPoint origin, Send send) {
    for (int i = 0; i < count; ++i) {
        const PadEvent& event = events[i];
        if (event.kind == PadEventKind::Key) {
            send(msg::KeyDown, event.code, 0);
        } else if (event.kind == PadEventKind::ButtonDown || event.kind == PadEventKind::ButtonUp) {
            const platform::ButtonMessage sent =
                platform::LeftButtonAt(event.kind == PadEventKind::ButtonDown, event.x, event.y, origin);
            send(sent.message, 0, sent.lParam);
        }
    }
}

// When the next repeat falls due, in the front-end's seconds; negative when
// nothing repeats, so that a front-end with no pad input held need not wake.
inline double NextRepeat(const PadReader& reader) { return reader.repeating != 0 ? reader.due : -1.0; }

}  // namespace pad
