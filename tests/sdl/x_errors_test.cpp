// The X errors the program lets pass: a message that reaches its window only
// after the window has closed. Needs an X server; in_own_x.py gives it one.
// gtest first: Xlib's macros (None, Bool) would otherwise rename its parts.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <vector>

#include "frontends/sdl/x11_probe.h"

namespace {

// The request of every error that reached the handler found at the start.
std::vector<int> ReachedBefore;

int RecordError(Display*, XErrorEvent* error) {
    ReachedBefore.push_back(error->request_code);
    return 0;
}

// A client of the test's own, with a window it has made and closed again:
// what a message sent too late finds.
struct LateClient {
    Display* display = XOpenDisplay(nullptr);
    Window closed = 0;

    LateClient() {
        if (display == nullptr) return;
        closed = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(display, closed);
        XSync(display, False);
    }
    ~LateClient() {
        if (display != nullptr) XCloseDisplay(display);
    }
    void SendToClosed() {
        XEvent message = {};
        message.xclient.type = ClientMessage;
        message.xclient.window = closed;
        message.xclient.format = 32;
        XSendEvent(display, closed, False, NoEventMask, &message);
        XSync(display, False);
    }
    void MapClosed() {
        XMapWindow(display, closed);
        XSync(display, False);
    }
};

}  // namespace

// SDL sends its wake-ups from a connection of its own; one that reaches a
// window after the window is closed is answered with an error that may only
// be read when SDL closes that connection, after it has put back the handler
// it found. Without a handler that lets it pass, Xlib's own ends the program
// with 1 at its very end.
TEST(XErrors, AMessageToAClosedWindowPassesWhileSdlRunsAndAfterItHasClosed) {
    XSetErrorHandler(RecordError);
    PassOverMessagesToClosedWindows();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 10, 10, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    LateClient late;
    ASSERT_NE(late.display, nullptr);

    late.SendToClosed();
    EXPECT_TRUE(ReachedBefore.empty());
    // Any other error still goes where it went before.
    late.MapClosed();
    EXPECT_EQ(ReachedBefore, std::vector<int>{X_MapWindow});

    SDL_DestroyWindow(window);
    SDL_Quit();
    ReachedBefore.clear();
    late.SendToClosed();
    late.MapClosed();
    EXPECT_EQ(ReachedBefore, std::vector<int>{X_MapWindow});
}
