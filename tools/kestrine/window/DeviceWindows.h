#pragma once

#include "window/WindowKeys.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ControlCommandQueue;
class DisplayFrames;
class DisplayWindow;
class FileDescriptorSource;
class RunLoopObserver;

// The simulated device on a desktop (kestrine --window): the main display in
// a window, and the car display in a second one while one is attached. Each
// window shows what the screenshot command would take of its display, drawn
// again at the end of every turn of the main run loop whose layer changes were
// committed, and, while animations run, once a display frame on the real
// clock or at every moment the virtual clock stops at: the window follows the
// clock and never moves it by itself.
//
// The pointer is a finger on the display under it and the keys are the
// device's (WindowKeys); they reach the event server as the control channel's
// commands do, beside them. Closing the main window ends the program as
// SIGTERM does (the supervisor passes it on to the shell); closing the car
// display's window detaches the car display. Needs an X display (DISPLAY; a
// Wayland desktop runs X programs too). Main thread only.
class DeviceWindows : public std::enable_shared_from_this<DeviceWindows> {
public:
    // Opens the main display's window; nothing, with the reason in `error`,
    // when there is no desktop to open it on.
    static std::shared_ptr<DeviceWindows> open(std::shared_ptr<ControlCommandQueue> queue,
                                               std::string& error);
    ~DeviceWindows();
    DeviceWindows(const DeviceWindows&) = delete;
    DeviceWindows& operator=(const DeviceWindows&) = delete;

    // The title of a display's window: "Kestrine Handra: H home, ...".
    static std::string titleForDisplay(const std::string& name, bool virtualClock);

    explicit DeviceWindows(std::shared_ptr<ControlCommandQueue> queue);

private:
    std::optional<std::string> _start();
    // At the end of each turn, after the toolkit's commit.
    void _turnDidEnd();
    void _followCarDisplay();
    void _drawIfNeeded();
    void _handleEvents();
    void _endAsTerminated();
    DisplayWindow* _windowWithIdentifier(std::uint32_t identifier) const;

    WindowKeys _keys;
    std::unique_ptr<DisplayWindow> _main;
    std::unique_ptr<DisplayWindow> _car;
    std::shared_ptr<RunLoopObserver> _observer;
    std::shared_ptr<FileDescriptorSource> _events;
    // When the windows are drawn: a display frame on the real clock, each
    // moment the virtual clock stops at.
    std::unique_ptr<DisplayFrames> _frames;
    bool _ending = false;
};
