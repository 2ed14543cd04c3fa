/*
 * Reaches the X display behind an SDL window; without one, waiting does nothing.
 */
#include "window/X11Connection.h"

#include "window/WindowLibrary.h"

namespace {

Display* displayOfWindow(SDL_Window* window) {
    SDL_SysWMinfo information;
    // SDL reads the version to learn the structure's layout, so it must be set before the call.
    SDL_VERSION(&information.version);
    if (!windowLibrary().SDL_GetWindowWMInfo(window, &information) || information.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return information.info.x11.display;
}

} // namespace

int X11Connection::eventDescriptor(SDL_Window* window) {
    Display* display = displayOfWindow(window);
    return display ? ConnectionNumber(display) : -1;
}

void X11Connection::waitUntilDone(SDL_Window* window) {
    if (Display* display = displayOfWindow(window)) {
        // False keeps the events already queued, which SDL still has to read.
        XSync(display, False);
    }
}
