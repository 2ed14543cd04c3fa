/*
 * Starts an Xvfb server on a free display and works on it through one Xlib connection: it finds
 * windows by the start of their title, clicks in them, reads their pixels and asks them to close.
 * The constructor either sets _connection or leaves a reason in _failure. The waiting methods look
 * for the window, sleep until the server sends events or the deadline passes, and look again; the
 * events serve only to wake them. Clicking, reading pixels and closing need a connection and a
 * window found before.
 */
#include "VirtualDesktop.h"

#include "Deadline.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the X server may take to start on a loaded machine.
constexpr double kStartSeconds = 60;

// A window can go between two questions about it; the answer is then an
// error, which must not end the test program as Xlib's own handler would.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

Display* asDisplay(void* connection) {
    return static_cast<Display*>(connection);
}

// The window's title as its program set it (UTF-8, or the older property).
std::string titleOfWindow(Display* display, Window window) {
    XTextProperty property{};
    // Either call answers zero when the property is missing or the window has gone, and the title
    // is then empty.
    if (!XGetTextProperty(display, window, &property, XInternAtom(display, "_NET_WM_NAME", False)) &&
        !XGetWMName(display, window, &property)) {
        return {};
    }
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

} // namespace

VirtualDesktop::VirtualDesktop(int width, int height) {
    int ends[2];
    // Both ends close when the server is executed; the plain dup in the child lacks that flag, so
    // it is the one writing end the server inherits.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        _failure = "cannot make a pipe for the X server";
        return;
    }
    const std::string errors = FileManager::join(TestEnvironment::home(), "xvfb-stderr.txt");
    // For 320 by 480 this is "320x480x24"; pixels() relies on the depth of 24.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    _server = ::fork();
    if (_server == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The server writes the display number it found free to this descriptor.
        const int numberOut = ::dup(ends[1]);
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(errorFile, STDERR_FILENO);
        ::dup2(errorFile, STDOUT_FILENO);
        const std::string descriptor = std::to_string(numberOut);
        ::execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(),
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    // One deadline covers the whole number, however many reads it takes.
    const double deadline = monotonicSeconds() + kStartSeconds;
    std::string number;
    // The number is complete only at its newline: a read that brings "9" may be the start of "99".
    while (number.find('\n') == std::string::npos) {
        pollfd readable{ends[0], POLLIN, 0};
        char buffer[32];
        const ssize_t count = ::poll(&readable, 1, millisecondsUntil(deadline)) > 0
                                  ? ::read(ends[0], buffer, sizeof buffer)
                                  : 0;
        // If Xvfb cannot be executed, the child exits and the last writing end closes, so the read
        // gives 0 and the wait ends without using up its time.
        if (count <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    if (number.find('\n') == std::string::npos) {
        // _server stays set on this way out, so the destructor still ends the child and waits for
        // it.
        _failure =
            "the X server did not start (Xvfb, which scripts/install-deps installs; see " + errors + ")";
        return;
    }
    _displayName = ":" + number.substr(0, number.find('\n'));
    Display* display = XOpenDisplay(_displayName.c_str());
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // click() works through the test extension, so a display without it counts as a failure.
    if (!display || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        _failure = "cannot reach the X server at " + _displayName + " with its test extension";
        if (display) {
            XCloseDisplay(display);
        }
        return;
    }
    // Set once both the display and the extension have answered, so a connection that is not null
    // can be used for everything here.
    _connection = display;
    // Xlib keeps one error handler for the whole process, so this holds for other displays of the
    // test program too.
    XSetErrorHandler(&ignoreError);
    // Windows made, shown and gone come in as events of the root window.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
}

VirtualDesktop::~VirtualDesktop() {
    // The connection is closed while the server still runs: Xlib ends the program when it finds
    // its server gone.
    if (_connection) {
        XCloseDisplay(asDisplay(_connection));
    }
    if (_server > 0) {
        ::kill(_server, SIGTERM);
        int status = 0;
        ::waitpid(_server, &status, 0);
    }
}

std::optional<VirtualDesktop::WindowFound> VirtualDesktop::waitForWindow(const std::string& prefix,
                                                                         double seconds) {
    const double deadline = monotonicSeconds() + seconds;
    for (;;) {
        // Looking comes before checking the time, so a wait of 0 seconds still looks once and a
        // window that appears during the last sleep is found.
        if (std::optional<WindowFound> found = _findWindow(prefix)) {
            return found;
        }
        if (monotonicSeconds() >= deadline) {
            return std::nullopt;
        }
        _waitForEvents(deadline);
    }
}

bool VirtualDesktop::waitUntilNoWindow(const std::string& prefix, double seconds) {
    const double deadline = monotonicSeconds() + seconds;
    for (;;) {
        // A window that is hidden or has changed its title counts as gone too; it need not have
        // been destroyed.
        if (!_findWindow(prefix)) {
            return true;
        }
        if (monotonicSeconds() >= deadline) {
            return false;
        }
        _waitForEvents(deadline);
    }
}

std::optional<VirtualDesktop::WindowFound> VirtualDesktop::_findWindow(const std::string& prefix) {
    if (!_connection) {
        return std::nullopt;
    }
    Display* display = asDisplay(_connection);
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The direct children of the root come in stacking order from the bottom up, so the lowest of
    // several matching windows is answered.
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<WindowFound> found;
    for (unsigned int index = 0; index < count && !found; ++index) {
        XWindowAttributes attributes{};
        // A window that went after the list was made gives zero here and is passed over.
        if (!XGetWindowAttributes(display, children[index], &attributes) ||
            attributes.map_state != IsViewable ||
            !titleOfWindow(display, children[index]).starts_with(prefix)) {
            continue;
        }
        WindowFound window{children[index], 0, 0, attributes.width, attributes.height};
        Window child = 0;
        // The attributes place a window's outer corner relative to its parent. Translating 0, 0
        // gives the corner inside the border on the root, which is what click() adds to.
        XTranslateCoordinates(display, children[index], root, 0, 0, &window.x, &window.y, &child);
        found = window;
    }
    if (children) {
        XFree(children);
    }
    return found;
}

void VirtualDesktop::waitForEvents(double seconds) {
    if (_connection) {
        _waitForEvents(monotonicSeconds() + seconds);
    }
}

void VirtualDesktop::_waitForEvents(double deadline) {
    Display* display = asDisplay(_connection);
    XFlush(display);
    // Events that Xlib has already read from the socket would not wake the poll, so the queue is
    // asked first.
    if (!XPending(display)) {
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        ::poll(&readable, 1, millisecondsUntil(deadline));
    }
    // The queue is emptied so that an old event does not cut the next wait short; the callers look
    // at the windows again instead of at the events.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void VirtualDesktop::click(const WindowFound& window, int x, int y) {
    Display* display = asDisplay(_connection);
    // `x` and `y` count from the window's corner: for a window at 100, 50 the point 20, 30 is 120,
    // 80 on the screen.
    XTestFakeMotionEvent(display, DefaultScreen(display), window.x + x, window.y + y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Waits until the server has handled the click, which does not mean that the program has acted
    // on it yet.
    XSync(display, False);
}

std::vector<std::uint32_t> VirtualDesktop::pixels(const WindowFound& window) {
    Display* display = asDisplay(_connection);
    XImage* image = XGetImage(display, window.window, 0, 0, static_cast<unsigned>(window.width),
                              static_cast<unsigned>(window.height), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    // An empty answer means that the image could not be had, for instance because the window has
    // gone.
    if (!image) {
        return pixels;
    }
    // The rows follow one another from the top, so the pixel at x, y has the index y * width + x:
    // 10, 2 in a window 320 wide is 650.
    pixels.reserve(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height));
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            // The server's screen is 24-bit true colour: red, green, blue from the top byte down.
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

void VirtualDesktop::askToClose(const WindowFound& window) {
    Display* display = asDisplay(_connection);
    XEvent event{};
    // This is the message a window manager sends for its close button. It is a request that the
    // program answers in its own time, so the window may still be there on return;
    // waitUntilNoWindow can wait for it to go.
    event.xclient.type = ClientMessage;
    event.xclient.window = window.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib take the data as the longs of `l`.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window, whatever events
    // it has selected.
    XSendEvent(display, window.window, False, NoEventMask, &event);
    XSync(display, False);
}
