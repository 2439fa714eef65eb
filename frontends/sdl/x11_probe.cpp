// What only the X server itself can tell the front-end: which X connection
// a window is on, where the pointer is right now, and whether a window
// manager runs. Each answer has a fallback for a window that is not on X.
#include "frontends/sdl/x11_probe.h"

#include <SDL_syswm.h>
#include <X11/Xproto.h>

#include <initializer_list>

#include "frontends/sdl/front_end.h"

XPlace XPlaceOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return XPlace{nullptr, 0};
    }
    return XPlace{info.info.x11.display, info.info.x11.window};
}

void PointerOnScreen(int* x, int* y) {
    const XPlace place = XPlaceOf(FrontEnd.window);
    if (place.display != nullptr) {
        Window root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(place.display, place.window, &root, &child, x, y, &windowX, &windowY, &buttons)) {
            return;
        }
    }
    SDL_GetGlobalMouseState(x, y);
}

// A window manager alone selects the redirection of the root window's children.
bool WindowManagerRuns() {
    const XPlace place = XPlaceOf(FrontEnd.window);
    if (place.display == nullptr) return true;  // not X: the system places an owned box itself
    XWindowAttributes root;
    if (!XGetWindowAttributes(place.display, DefaultRootWindow(place.display), &root)) return true;
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

namespace {

XErrorHandler HandlerBefore = nullptr;

int PassOverMessageToClosedWindow(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return HandlerBefore != nullptr ? HandlerBefore(display, error) : 0;
}

}  // namespace

void PassOverMessagesToClosedWindows() {
    const XErrorHandler before = XSetErrorHandler(PassOverMessageToClosedWindow);
    if (before != PassOverMessageToClosedWindow) HandlerBefore = before;
}

namespace {

// The first window below `parent` (at most `depth` levels down) that is
// transient for one of `owners`, or 0.
Window FindOwnedWindow(Display* display, Window parent, const Window* owners, int ownerCount, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        Window owner = 0;
        if (XGetTransientForHint(display, children[i], &owner)) {
            for (int o = 0; o < ownerCount; ++o) {
                if (owner == owners[o]) found = children[i];
            }
        }
        if (found == 0 && depth > 1) found = FindOwnedWindow(display, children[i], owners, ownerCount, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The X box transient for one of `owners`, on a connection of the calling
// thread's own (the main thread is inside the box), which the caller closes;
// display null when there is no X connection or no owner on X.
struct OwnedBox {
    Display* display;
    Window box;  // 0 when there is none (yet)
};

OwnedBox FindOwnedBox(SDL_Window* const* owners, int ownerCount) {
    Window ownerIds[2] = {0, 0};
    int known = 0;
    for (int i = 0; i < ownerCount && known < 2; ++i) {
        const XPlace place = XPlaceOf(owners[i]);
        if (place.display != nullptr) ownerIds[known++] = place.window;
    }
    if (known == 0) return OwnedBox{nullptr, 0};
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return OwnedBox{nullptr, 0};
    // A window manager's frame holds the box a level or two below the root.
    return OwnedBox{display, FindOwnedWindow(display, DefaultRootWindow(display), ownerIds, known, 3)};
}

}  // namespace

bool AskOwnedBoxToClose(SDL_Window* const* owners, int ownerCount) {
    const OwnedBox owned = FindOwnedBox(owners, ownerCount);
    if (owned.display == nullptr) return false;
    if (owned.box != 0) {
        XEvent close = {};
        close.xclient.type = ClientMessage;
        close.xclient.window = owned.box;
        close.xclient.message_type = XInternAtom(owned.display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(owned.display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        // With no event mask the message goes to the box's own client.
        XSendEvent(owned.display, owned.box, False, NoEventMask, &close);
        XFlush(owned.display);
    }
    XCloseDisplay(owned.display);
    return owned.box != 0;
}

bool PressKeyInOwnedBox(SDL_Window* const* owners, int ownerCount, unsigned long keysym) {
    const OwnedBox owned = FindOwnedBox(owners, ownerCount);
    if (owned.display == nullptr) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(owned.display, &focus, &revert);
    const bool pressed = owned.box != 0 && focus == owned.box;
    if (pressed) {
        XEvent key = {};
        key.xkey.display = owned.display;
        key.xkey.window = owned.box;
        key.xkey.root = DefaultRootWindow(owned.display);
        key.xkey.time = CurrentTime;
        key.xkey.same_screen = True;
        key.xkey.keycode = XKeysymToKeycode(owned.display, static_cast<KeySym>(keysym));
        for (const int type : {KeyPress, KeyRelease}) {
            key.xkey.type = type;
            XSendEvent(owned.display, owned.box, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
        }
        XFlush(owned.display);
    }
    XCloseDisplay(owned.display);
    return pressed;
}
