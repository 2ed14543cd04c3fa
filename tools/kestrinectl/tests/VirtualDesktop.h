#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A desktop of the test's own: an X server without a screen (Xvfb) on a
// display number it finds free, ended with the test. It finds top-level
// windows by their title, clicks in them with synthetic pointer events (XTest),
// reads back what they show and asks them to close as a window manager does.
// Waits are bounded: the server and its windows are watched through the X
// connection, never slept on.
class VirtualDesktop {
public:
    struct WindowFound {
        unsigned long window = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Starts the server with one screen of `width` x `height` pixels.
    VirtualDesktop(int width, int height);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Why the desktop did not start, or nothing.
    const std::optional<std::string>& failure() const { return _failure; }
    // ":N", for DISPLAY.
    const std::string& displayName() const { return _displayName; }

    // The first shown top-level window whose title starts with `prefix`, once
    // there is one; nothing when none shows within `seconds`.
    std::optional<WindowFound> waitForWindow(const std::string& prefix, double seconds);
    // Whether no shown top-level window's title starts with `prefix` within `seconds`.
    bool waitUntilNoWindow(const std::string& prefix, double seconds);

    // Lets the desktop run for at most `seconds`, until its next event: the
    // pace of a test that asks a program on the real clock again and again.
    void waitForEvents(double seconds);

    // A click of the first button at the window's pixel (x, y).
    void click(const WindowFound& window, int x, int y);
    // The window's pixels, row by row, as 0xRRGGBB.
    std::vector<std::uint32_t> pixels(const WindowFound& window);
    // What a window manager sends when the user closes the window.
    void askToClose(const WindowFound& window);

private:
    std::optional<WindowFound> _findWindow(const std::string& prefix);
    // Waits for the next event of the desktop's windows, at most until `deadline` (monotonic seconds).
    void _waitForEvents(double deadline);

    std::optional<std::string> _failure;
    std::string _displayName;
    pid_t _server = -1;
    // The X connection (a Display), opaque here so that the X headers stay out of the tests.
    void* _connection = nullptr;
};
