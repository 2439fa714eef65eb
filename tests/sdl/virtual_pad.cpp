// A gamepad for the window tests, which have none: preloaded into the real
// program (LD_PRELOAD), it attaches SDL's virtual game controller once the
// program starts SDL's game-controller layer, and plays it as a player would
// from the lines the test writes to the FIFO named in QUARVELLE_TEST_PAD:
//   attach | detach | press BUTTON | release BUTTON | tap BUTTON | axis AXIS VALUE
// BUTTON is a, b, back, start, up, down, left or right; AXIS leftx or lefty.
// A tap is held for exactly one reading of the program's, however slow the
// machine: pressed when the program next reads the pad, released at the
// reading after; taps in a row follow each other in that order.
// With QUARVELLE_TEST_PAD_AT_START=1 the pad is plugged in from the start.
// Never part of the shipped program.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Named {
    const char* name;
    int index;
};

constexpr Named Buttons[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},         {"b", SDL_CONTROLLER_BUTTON_B},
    {"back", SDL_CONTROLLER_BUTTON_BACK},   {"start", SDL_CONTROLLER_BUTTON_START},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},  {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};
constexpr Named Axes[] = {{"leftx", SDL_CONTROLLER_AXIS_LEFTX}, {"lefty", SDL_CONTROLLER_AXIS_LEFTY}};

SDL_Joystick* Pad = nullptr;  // the attached pad, opened to be played

// The taps to come, written by the FIFO's thread, taken by the readings.
struct Taps {
    int buttons[64];
    std::atomic<unsigned> written{0};
    std::atomic<unsigned> taken{0};
    bool down = false;  // the tap taken last is held
};
Taps Tapped;

// SDL calls this on the program's thread whenever the program reads the pad.
void OnReading(void*) {
    if (Pad == nullptr) return;
    const unsigned taken = Tapped.taken.load();
    if (taken == Tapped.written.load()) return;
    const int button = Tapped.buttons[taken % 64];
    SDL_JoystickSetVirtualButton(Pad, button, Tapped.down ? 0 : 1);
    if (Tapped.down) Tapped.taken = taken + 1;
    Tapped.down = !Tapped.down;
}

int IndexOf(const Named* table, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(table[i].name, name) == 0) return table[i].index;
    }
    return -1;
}

void Attach() {
    if (Pad != nullptr) return;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Test pad";
    desc.Update = OnReading;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "virtual_pad: no virtual joystick: %s\n", SDL_GetError());
        return;
    }
    Pad = SDL_JoystickOpen(index);
}

void Detach() {
    if (Pad == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(Pad);
    SDL_JoystickClose(Pad);
    Pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

void Obey(const char* line) {
    char verb[16] = "", what[16] = "";
    int value = 0;
    const int fields = std::sscanf(line, "%15s %15s %d", verb, what, &value);
    if (fields < 1) return;
    if (std::strcmp(verb, "attach") == 0) Attach();
    if (std::strcmp(verb, "detach") == 0) Detach();
    if (Pad == nullptr || fields < 2) return;
    const int button = IndexOf(Buttons, SDL_arraysize(Buttons), what);
    if (std::strcmp(verb, "press") == 0 && button >= 0) SDL_JoystickSetVirtualButton(Pad, button, 1);
    if (std::strcmp(verb, "release") == 0 && button >= 0) SDL_JoystickSetVirtualButton(Pad, button, 0);
    if (std::strcmp(verb, "tap") == 0 && button >= 0 && Tapped.written - Tapped.taken < 64) {
        Tapped.buttons[Tapped.written % 64] = button;
        Tapped.written = Tapped.written + 1;
    }
    const int axis = IndexOf(Axes, SDL_arraysize(Axes), what);
    if (std::strcmp(verb, "axis") == 0 && axis >= 0 && fields == 3) {
        SDL_JoystickSetVirtualAxis(Pad, axis, static_cast<Sint16>(value));
    }
}

// Reads the FIFO line by line, whoever writes it. The FIFO is held open for
// writing too, so that it never reads an end between two writers: a reader
// that closed and opened it again after each one would leave a writer that
// came in between with a broken pipe.
int Listen(void* path) {
    const int fd = open(static_cast<const char*>(path), O_RDWR);
    if (fd < 0) return 0;
    char line[128];
    int length = 0;
    char c = 0;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n' && length < static_cast<int>(sizeof line) - 1) {
            line[length++] = c;
            continue;
        }
        line[length] = '\0';
        Obey(line);
        length = 0;
    }
    close(fd);
    return 0;
}

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    using InitSubSystem = int (*)(Uint32);
    static const InitSubSystem real = reinterpret_cast<InitSubSystem>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    const int result = real(flags);
    static bool started = false;
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) != 0 && !started) {
        started = true;
        const char* at = std::getenv("QUARVELLE_TEST_PAD_AT_START");
        if (at != nullptr && std::strcmp(at, "1") == 0) Attach();
        const char* path = std::getenv("QUARVELLE_TEST_PAD");
        if (path != nullptr) SDL_DetachThread(SDL_CreateThread(Listen, "test pad", const_cast<char*>(path)));
    }
    return result;
}
