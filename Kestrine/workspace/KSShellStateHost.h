#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Object;
class WKScene;

// What the floors below the root ask of the application object about the
// shell itself: its own scene, whether the home screen is what the user sees,
// the note that what is in front changed, whether the user is typing, the
// style of the status bar over the home screen, and status values formatted
// in the locale its formatters last took. The shell registers it when it
// starts; before there is an application object there is no scene, nothing
// shows, nothing is typed and the home screen's bar has the default style.
// Main thread only.
class KSShellStateHost {
public:
    virtual ~KSShellStateHost() = default;

    virtual std::shared_ptr<WKScene> shellScene() = 0;
    // No application in front, the UI not locked and the app switcher not showing.
    virtual bool isShowingHomescreen() = 0;
    // What is in front changed: the top alert, an application, or nothing.
    virtual void frontDisplayDidChange(const std::shared_ptr<Object>& display) = 0;
    virtual bool isTypingActive() = 0;
    virtual std::int64_t currentHomescreenStatusBarStyle() = 0;
    // A fraction (0.57) as a percent, in the shell's locale.
    virtual std::string formattedPercentStringForNumber(double number) = 0;
};

// The shell's host's percent for `number`; without a host, the current locale's.
std::string KSShellFormattedPercentStringForNumber(double number);
