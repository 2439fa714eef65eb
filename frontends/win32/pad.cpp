// The gamepad on Windows. While the program is active, a slow timer asks
// XInput every two seconds whether a pad has come (a device change asks at
// once); while one is connected, a second timer reads the connected pads
// every 30 ms (every 100 ms once they have been left alone for ten seconds)
// and, when a held direction is due to repeat, at that moment. Both timers
// have callbacks of their own, so their ticks never reach the window
// procedure, where every timer message is the game's fall tick. A reading
// becomes, through the table in pad_map.h, the messages a keyboard and a
// mouse would have posted: arrow-key presses and left-button presses and
// releases to the window, or, while a message box or the name dialog has the
// input, its keys to that box, which its own modal loop handles as typed keys.
#include "frontends/win32/pad.h"

#include <xinput.h>

#include "frontends/common/button_message.h"
#include "frontends/common/pad_map.h"
#include "frontends/win32/window_scale.h"

namespace {

using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

// Timer ids of their own on the main window; the fall timer is 1.
constexpr UINT_PTR PollTimerId = 0x7001;
constexpr UINT_PTR SearchTimerId = 0x7002;
constexpr UINT PollMs = 30;          // a press is seen within this
constexpr UINT RestingPollMs = 100;  // or this, on a pad left alone
constexpr double RestAfter = 10.0;   // seconds without a change on the pads
constexpr UINT SearchMs = 2000;      // a pad plugged in is found within this
constexpr DWORD Users = XUSER_MAX_COUNT;

bool Loaded = false;                   // the DLL has been looked for
GetStateFunction GetState = nullptr;   // XInputGetState, where a DLL has it
bool Active = false;                   // the program has the input
bool Fresh = false;                    // the next reading follows an activation
unsigned Connected = 0;                // a bit for each connected user index
UINT PollPeriod = 0;                   // the poll timer's period; 0 while stopped
double LastChange = 0;                 // when the pads last changed, or one came
pad::PadReader Reader;

// The newer DLL comes with Windows 8 and later, the older one with Vista and
// 7; without either the program plays on keys and mouse alone.
void LoadXInput() {
    if (Loaded) return;
    Loaded = true;
    HMODULE library = LoadLibraryA("xinput1_4.dll");
    if (library == nullptr) library = LoadLibraryA("xinput9_1_0.dll");
    if (library == nullptr) return;
    // Through the one function pointer type that converts to any other.
    GetState = reinterpret_cast<GetStateFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "XInputGetState")));
}

double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct ButtonBit {
    WORD xinput;
    unsigned button;
};

constexpr ButtonBit ButtonBits[] = {
    {XINPUT_GAMEPAD_DPAD_LEFT, pad::PadLeft}, {XINPUT_GAMEPAD_DPAD_RIGHT, pad::PadRight},
    {XINPUT_GAMEPAD_DPAD_UP, pad::PadUp},     {XINPUT_GAMEPAD_DPAD_DOWN, pad::PadDown},
    {XINPUT_GAMEPAD_A, pad::PadSouth},        {XINPUT_GAMEPAD_B, pad::PadEast},
    {XINPUT_GAMEPAD_START, pad::PadStart},    {XINPUT_GAMEPAD_BACK, pad::PadBack},
};

// XInput's stick y grows upward; the table's grows downward.
unsigned ButtonsOf(const XINPUT_GAMEPAD& state) {
    unsigned buttons = pad::StickButtons(state.sThumbLX, -static_cast<int>(state.sThumbLY));
    for (const ButtonBit& bit : ButtonBits) {
        if (state.wButtons & bit.xinput) buttons |= bit.button;
    }
    return buttons;
}

// A key press as the keyboard posts it: one stroke, its scan code, and the
// extended-key flag the arrow keys carry.
LPARAM KeyLParam(UINT key) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    const bool extended = key >= VK_PRIOR && key <= VK_DOWN;
    return 1 | (scan << 16) | (extended ? LPARAM{1} << 24 : 0);
}

// A left-button press or release at window point x, y, posted as the mouse
// posts it: a client point at the window's scale, or a frame point on the
// screen. A frame press is given no caption hit, so that it starts no drag.
void PostButton(HWND window, bool press, int x, int y) {
    const platform::ButtonMessage button = platform::LeftButtonAt(press, x, y, {0, 0});
    const int k = WindowScale;
    const int px = msg::PointX(button.lParam) * k;
    const int py = msg::PointY(button.lParam) * k;
    if (button.message == WM_LBUTTONDOWN || button.message == WM_LBUTTONUP) {
        PostMessageA(window, button.message, press ? MK_LBUTTON : 0, msg::PackPoint(px, py));
        return;
    }
    RECT outer = {0, 0, 0, 0};
    GetWindowRect(window, &outer);
    PostMessageA(window, button.message, HTBORDER, msg::PackPoint(outer.left + px, outer.top + py));
}

void DeliverToGame(HWND window, const pad::PadEvent& event) {
    switch (event.kind) {
        case pad::PadEventKind::Key:
            PostMessageA(window, WM_KEYDOWN, event.code, KeyLParam(event.code));
            break;
        case pad::PadEventKind::ButtonDown:
        case pad::PadEventKind::ButtonUp:
            PostButton(window, event.kind == pad::PadEventKind::ButtonDown, event.x, event.y);
            break;
    }
}

bool IsPushButton(HWND control) {
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The focus to the next or the previous push button in the box's tab order,
// past any other control (the name dialog's edit box), as Tab and Shift+Tab
// move it; the dialog manager makes that button the default one.
void MoveFocus(HWND box, bool previous) {
    HWND from = GetFocus();
    if (from != nullptr && !IsChild(box, from)) from = nullptr;
    HWND at = from;
    for (int step = 0; step < 64; ++step) {
        at = GetNextDlgTabItem(box, at, previous ? TRUE : FALSE);
        if (at == nullptr || at == from) return;
        if (IsPushButton(at)) {
            PostMessageA(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(at), TRUE);
            return;
        }
    }
}

// A key pressed in the box: it reaches the control with the focus, and the
// box's modal loop hands it to the dialog manager as a typed one.
void PostBoxKey(HWND box, UINT key) {
    HWND focus = GetFocus();
    HWND target = focus != nullptr && (focus == box || IsChild(box, focus)) ? focus : box;
    PostMessageA(target, WM_KEYDOWN, key, KeyLParam(key));
}

void DeliverToBox(HWND box, pad::DialogKey key) {
    switch (key) {
        case pad::DialogKey::Return:
            PostBoxKey(box, VK_RETURN);
            break;
        case pad::DialogKey::Escape:
            PostBoxKey(box, VK_ESCAPE);
            break;
        case pad::DialogKey::NextButton:
            MoveFocus(box, false);
            break;
        case pad::DialogKey::PreviousButton:
            MoveFocus(box, true);
            break;
    }
}

// One reading of every connected pad, or'ed into one mask, to whoever has
// the input: the game's window, or a box it owns (its message boxes and the
// name dialog). What is held when the program becomes active acts only once
// let go and pressed again, as in a box.
void Deliver(HWND window, unsigned buttons) {
    HWND active = GetActiveWindow();
    if (active == window && !Fresh) {
        pad::PadEvent events[pad::PadEventRoom];
        const int count = pad::ReadGame(Reader, buttons, Now(), events);
        for (int i = 0; i < count; ++i) DeliverToGame(window, events[i]);
        return;
    }
    pad::DialogKey keys[pad::PadEventRoom];
    const int count = pad::ReadDialog(Reader, buttons, keys);
    if (Fresh || active == nullptr || active == window || GetWindow(active, GW_OWNER) != window) {
        Fresh = false;
        return;
    }
    for (int i = 0; i < count; ++i) DeliverToBox(active, keys[i]);
}

void StopPolling(HWND window) {
    if (PollPeriod != 0) KillTimer(window, PollTimerId);
    PollPeriod = 0;
}

void CALLBACK PollTimer(HWND window, UINT, UINT_PTR, DWORD);

// The poll timer at its steady period, slower on pads left alone for a
// while, and sooner when a held direction's repeat falls due before then.
void SchedulePoll(HWND window) {
    const double now = Now();
    UINT period = now - LastChange < RestAfter ? PollMs : RestingPollMs;
    const double due = pad::NextRepeat(Reader);
    if (due >= 0) {
        const double wait = (due - now) * 1000.0 + 1.0;
        if (wait < period) period = wait > USER_TIMER_MINIMUM ? static_cast<UINT>(wait) : USER_TIMER_MINIMUM;
    }
    if (period == PollPeriod) return;
    PollPeriod = period;
    SetTimer(window, PollTimerId, period, PollTimer);
}

// Reads the connected pads only; a pad that no longer answers is let go (as
// if all its inputs were released), and with the last one the polling stops.
void Poll(HWND window) {
    unsigned buttons = 0;
    for (DWORD user = 0; user < Users; ++user) {
        if (!(Connected & (1u << user))) continue;
        XINPUT_STATE state = {};
        if (GetState(user, &state) == ERROR_SUCCESS) {
            buttons |= ButtonsOf(state.Gamepad);
        } else {
            Connected &= ~(1u << user);
        }
    }
    // Most readings change nothing: those ask nothing more of the system.
    // The first after an activation is always handed on, so that what was
    // held while away is taken as held, with nothing to repeat.
    const double due = pad::NextRepeat(Reader);
    if (buttons != Reader.held) LastChange = Now();
    if (Fresh || buttons != Reader.held || (due >= 0 && Now() >= due)) Deliver(window, buttons);
    if (Connected == 0 || !Active) {
        StopPolling(window);
    } else {
        SchedulePoll(window);
    }
}

void CALLBACK PollTimer(HWND window, UINT, UINT_PTR, DWORD) { Poll(window); }

// Asks after the user indices with no pad; a pad found starts the polling.
void Search(HWND window) {
    if (GetState == nullptr || !Active) return;
    for (DWORD user = 0; user < Users; ++user) {
        if (Connected & (1u << user)) continue;
        XINPUT_STATE state = {};
        if (GetState(user, &state) == ERROR_SUCCESS) Connected |= 1u << user;
    }
    if (Connected != 0 && PollPeriod == 0) {
        LastChange = Now();
        Poll(window);
    }
}

void CALLBACK SearchTimer(HWND window, UINT, UINT_PTR, DWORD) { Search(window); }

void Start(HWND window) {
    LoadXInput();
    if (GetState == nullptr || Active) return;
    Active = true;
    Fresh = true;
    SetTimer(window, SearchTimerId, SearchMs, SearchTimer);
    Search(window);
}

void Stop(HWND window) {
    if (!Active) return;
    Active = false;
    KillTimer(window, SearchTimerId);
    StopPolling(window);
}

}  // namespace

void PadWindowMessage(HWND window, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_ACTIVATEAPP:
            if (wParam) {
                Start(window);
            } else {
                Stop(window);
            }
            break;
        case WM_DEVICECHANGE:
            Search(window);
            break;
        case WM_DESTROY:
            Stop(window);
            break;
        default:
            break;
    }
}
