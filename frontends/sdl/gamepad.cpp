// Gamepads on SDL's game-controller layer. SDL's wait stops blocking while a
// joystick is open and its events are on: it then polls about a thousand
// times a second. So the joystick and controller events stay off, and the
// front-end reads the pads itself, only while the game's window has the
// focus: about 60 readings a second during play, 10 once nothing has been
// held for a few seconds (an idle or paused game). While no pad is open
// nothing is read and the wait blocks as before: a thread blocked on
// /dev/input wakes the loop when a device comes, and the loop looks for
// pads on the events it wakes for anyway, at most once a second. Knows
// nothing of what an input means.
#include "frontends/sdl/gamepad.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>

#include "frontends/common/button_message.h"
#include "frontends/sdl/front_end.h"
#include "frontends/sdl/message_loop.h"

namespace {

constexpr int MostPads = 8;
constexpr Uint64 HeldReadMs = 16;        // about 60 readings a second during play
constexpr Uint64 PlayLastsMs = 3000;     // play goes on this long after the last input let go
constexpr Uint64 RestingReadMs = 100;    // after that, until an input is held: a press acts within this
constexpr Uint64 LookForPadsMs = 500;    // while a device just plugged in is being set up
constexpr Uint64 DeviceSettlesMs = 5000; // how long the system may take to set one up
constexpr Uint64 LookOnEventsMs = 1000;  // the looks on the loop's own events, at most this often
constexpr const char* DeviceFolder = "/dev/input";

struct PadButtonOf {
    SDL_GameControllerButton button;
    unsigned bit;  // a pad::PadButton
};

constexpr PadButtonOf ButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::PadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::PadRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::PadUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::PadDown},
    {SDL_CONTROLLER_BUTTON_A, pad::PadSouth},        {SDL_CONTROLLER_BUTTON_B, pad::PadEast},
    {SDL_CONTROLLER_BUTTON_START, pad::PadStart},    {SDL_CONTROLLER_BUTTON_BACK, pad::PadBack},
};

struct PadSet {
    bool layer;                          // the game-controller layer is up
    SDL_GameController* open[MostPads];  // null: a free place
    int joysticks;                       // SDL's count of joysticks when the pads were last sorted out
    pad::PadReader reader;               // every pad's inputs or'ed into one player
    Uint64 due;                          // SDL ticks when the pads are next read (or looked for)
    Uint64 lastHeld;                     // SDL ticks of the last reading with an input held
    Uint64 lastLook;                     // SDL ticks of the last look for pads without a pad open
    int devices = -1;                    // inotify's watch of DeviceFolder, or -1
    int devicesWatch;
    SDL_Thread* watcher;                 // blocked on `devices`
    std::atomic<Uint64> lookUntil;       // SDL ticks until which a device plugged in is looked for
    std::atomic<bool> closing;
};

PadSet Pads;

double Seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

bool AnyOpen() {
    for (SDL_GameController* open : Pads.open) {
        if (open != nullptr) return true;
    }
    return false;
}

// Closes the pads pulled out and opens the game controllers not open yet.
// Telling a game controller from another joystick takes a look through SDL's
// table of mappings: only when the count of joysticks has changed.
void RefreshPads() {
    bool pulledOut = false;
    for (SDL_GameController*& open : Pads.open) {
        if (open != nullptr && !SDL_GameControllerGetAttached(open)) {
            SDL_GameControllerClose(open);
            open = nullptr;
            pulledOut = true;
        }
    }
    const int count = SDL_NumJoysticks();
    if (count == Pads.joysticks && !pulledOut) return;
    Pads.joysticks = count;
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool known = false;
        SDL_GameController** free = nullptr;
        for (SDL_GameController*& open : Pads.open) {
            if (open == nullptr) {
                if (free == nullptr) free = &open;
            } else if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
                known = true;
            }
        }
        if (!known && free != nullptr) *free = SDL_GameControllerOpen(i);
    }
}

// Brings SDL's picture of the pads up to date and reads every open pad into
// one mask; nothing is held while the program's window lacks the focus.
unsigned ReadMask(bool focused) {
    if (!Pads.layer) return 0;
    SDL_GameControllerUpdate();
    RefreshPads();
    if (!focused) return 0;
    unsigned mask = 0;
    for (SDL_GameController* open : Pads.open) {
        if (open == nullptr) continue;
        for (const PadButtonOf& b : ButtonBits) {
            if (SDL_GameControllerGetButton(open, b.button)) mask |= b.bit;
        }
        mask |= pad::StickButtons(SDL_GameControllerGetAxis(open, SDL_CONTROLLER_AXIS_LEFTX),
                                  SDL_GameControllerGetAxis(open, SDL_CONTROLLER_AXIS_LEFTY));
    }
    return mask;
}

// When the pads are next read after a reading now.
void ScheduleNextReading() {
    const Uint64 now = SDL_GetTicks64();
    if (Pads.reader.held != 0) Pads.lastHeld = now;
    const bool playing = Pads.lastHeld != 0 && now - Pads.lastHeld < PlayLastsMs;
    Uint64 wait = !AnyOpen() ? LookForPadsMs : playing ? HeldReadMs : RestingReadMs;
    const double repeat = pad::NextRepeat(Pads.reader);
    if (repeat >= 0) {
        const double left = repeat * 1000.0 - static_cast<double>(now);
        const Uint64 untilRepeat = left > 0 ? static_cast<Uint64>(left + 0.999) : 0;
        if (untilRepeat < wait) wait = untilRepeat;
    }
    Pads.due = now + wait;
}

// Milliseconds until the pads are due, or -1 when nothing needs them: no
// layer; no pad and no device just plugged in; or the window without the
// focus and nothing left to let go.
int MillisecondsUntilDue() {
    if (!Pads.layer) return -1;
    if (!AnyOpen() && SDL_GetTicks64() >= Pads.lookUntil) return -1;
    if (!FrontEnd.active && Pads.reader.held == 0) return -1;
    const Uint64 now = SDL_GetTicks64();
    return Pads.due > now ? static_cast<int>(Pads.due - now) : 0;
}

// Wakes the loop whenever a device comes or goes in DeviceFolder, and has it
// look a few times while the system sets the device up. Blocked otherwise.
int WatchDevices(void*) {
    alignas(inotify_event) char changes[4096];
    while (read(Pads.devices, changes, sizeof changes) > 0 && !Pads.closing) {
        Pads.lookUntil = SDL_GetTicks64() + DeviceSettlesMs;
        SDL_Event wake;
        SDL_zero(wake);
        wake.type = FrontEnd.padEvent;
        SDL_PushEvent(&wake);
    }
    return 0;
}

void WatchDeviceFolder() {
    Pads.devices = inotify_init1(IN_CLOEXEC);
    if (Pads.devices < 0) return;
    Pads.devicesWatch = inotify_add_watch(Pads.devices, DeviceFolder, IN_CREATE | IN_ATTRIB | IN_DELETE);
    if (Pads.devicesWatch >= 0) Pads.watcher = SDL_CreateThread(WatchDevices, "pad devices", nullptr);
    if (Pads.watcher == nullptr) {
        close(Pads.devices);
        Pads.devices = -1;
    }
}

void StopWatchingDeviceFolder() {
    if (Pads.devices < 0) return;
    Pads.closing = true;
    // Taking the watch away queues its last event, which ends the read.
    inotify_rm_watch(Pads.devices, Pads.devicesWatch);
    SDL_WaitThread(Pads.watcher, nullptr);
    Pads.watcher = nullptr;
    close(Pads.devices);
    Pads.devices = -1;
}

// Without a pad open, a look for one on an event the loop woke for anyway.
void LookOnEvent() {
    if (!Pads.layer || AnyOpen() || !FrontEnd.active) return;
    const Uint64 now = SDL_GetTicks64();
    if (now - Pads.lastLook < LookOnEventsMs) return;
    Pads.lastLook = now;
    SDL_GameControllerUpdate();
    RefreshPads();
}

}  // namespace

void OpenPads() {
    // Whether the program has the focus is this file's to judge (the system
    // box, a process of SDL's own, has it while the game window has not).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Off before the layer starts, so that the pads it finds queue nothing.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    Pads.layer = true;
    RefreshPads();
    Pads.due = SDL_GetTicks64();
    WatchDeviceFolder();
}

void ClosePads() {
    StopWatchingDeviceFolder();
    for (SDL_GameController*& open : Pads.open) {
        if (open != nullptr) SDL_GameControllerClose(open);
        open = nullptr;
    }
    if (Pads.layer) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Pads.layer = false;
}

bool PadsOpen() { return AnyOpen(); }

bool WaitForEvent(SDL_Event* event) {
    const int wait = MillisecondsUntilDue();
    if (wait < 0) {
        if (SDL_WaitEvent(event) == 0) return false;
        LookOnEvent();
        return true;
    }
    if (SDL_WaitEventTimeout(event, wait) != 0) {
        LookOnEvent();
        return true;
    }
    // SDL tells a timeout from an error only by its error text; a timeout it
    // leaves alone, so an error would show as a pad reading, which is harmless.
    SDL_zero(*event);
    event->type = FrontEnd.padEvent;
    return true;
}

void ReadPadsInGame() {
    const unsigned mask = ReadMask(FrontEnd.active);
    pad::PadEvent events[pad::PadEventRoom];
    const int count = pad::ReadGame(Pads.reader, mask, Seconds(), events);
    ScheduleNextReading();
    pad::SendGameMessages(events, count, platform::WindowOrigin(),
                          [](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
                              if (!FrontEnd.quitRequested) Deliver(message, wParam, lParam);
                          });
}

int ReadPadsInDialog(pad::DialogKey* keys) {
    const int count = pad::ReadDialog(Pads.reader, ReadMask(FrontEnd.active), keys);
    ScheduleNextReading();
    return count;
}

int ReadPadsBesideSystemBox(pad::DialogKey* keys) {
    return pad::ReadDialog(Pads.reader, ReadMask(true), keys);
}

SDL_KeyboardEvent DialogKeyEvent(pad::DialogKey key) {
    SDL_KeyboardEvent event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    switch (key) {
    case pad::DialogKey::Return: event.keysym.sym = SDLK_RETURN; break;
    case pad::DialogKey::Escape: event.keysym.sym = SDLK_ESCAPE; break;
    case pad::DialogKey::NextButton: event.keysym.sym = SDLK_TAB; break;
    case pad::DialogKey::PreviousButton:
        event.keysym.sym = SDLK_TAB;
        event.keysym.mod = KMOD_LSHIFT;
        break;
    }
    event.keysym.scancode = SDL_GetScancodeFromKey(event.keysym.sym);
    return event;
}
