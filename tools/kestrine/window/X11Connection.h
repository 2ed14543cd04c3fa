#pragma once

struct SDL_Window;

// What the program needs of the X connection SDL keeps for its windows. In a
// file of its own: the X headers define names (None, Status, Bool) that the
// rest of the program uses.
class X11Connection {
public:
    // The descriptor the windows' events come in on, so that the run loop
    // can wait on it; -1 when the window is not on an X display.
    static int eventDescriptor(SDL_Window* window);
    // Returns once the X server has done what was asked of it (drawn the
    // window's last picture), so that whoever the program answers next sees it.
    static void waitUntilDone(SDL_Window* window);
};
