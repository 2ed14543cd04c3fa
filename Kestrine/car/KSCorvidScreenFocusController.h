#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class RWSEventFocusDeferralProperties;
class TKFocusSystem;
class TKScreen;
class TKWindow;

// One claim on a car screen's focus: the window that should get it (none for
// an application's own scene) and the process that should get the car's
// events. Immutable; the window is held weakly.
class KSCorvidScreenFocusAssertion final : public Object {
public:
    enum Type : std::int64_t { Take = 0, Suspend = 1 };

    // The name is required.
    KSCorvidScreenFocusAssertion(std::string name, std::int64_t type, double priority,
                                 const std::shared_ptr<TKWindow>& window, std::string bundleID, pid_t pid);

    const std::string& name() const { return _name; }
    std::int64_t type() const { return _type; }
    double priority() const { return _priority; }
    std::shared_ptr<TKWindow> window() const { return _window.lock(); }
    const std::string& bundleID() const { return _bundleID; }
    pid_t pid() const { return _pid; }

    std::string description() const override;

private:
    const std::string _name;
    const std::int64_t _type;
    const double _priority;
    const std::string _bundleID;
    const pid_t _pid;
    const std::weak_ptr<TKWindow> _window;
};

// Which window of one car screen has focus, and which process gets the car's
// events. Parties take named claims with a priority; the highest wins, the
// newest among equals. The winner's process gets the screen's events through
// the event server's focus deferral, and the winner's window becomes the
// focus window. Main thread only.
class KSCorvidScreenFocusController final : public Object {
public:
    // The screen's events are named by the car display's identifier.
    KSCorvidScreenFocusController(std::shared_ptr<TKScreen> screen, std::string displayID);
    ~KSCorvidScreenFocusController() override;

    void takeWithPriority(double priority, const std::string& reason, const std::shared_ptr<TKWindow>& window,
                          const std::string& bundleIdentifier, pid_t pid);
    // Drops every claim of the reason (required).
    void dropReason(const std::string& reason);

    // The process the events were last deferred to; 0 when none.
    pid_t focusedPid() const;
    std::shared_ptr<TKWindow> focusWindow() const { return _focusWindow.lock(); }
    void setFocusWindow(const std::shared_ptr<TKWindow>& window);
    // The screen's focus: its focus window follows this controller's, and a
    // new one is taken up at the next focus update.
    const std::shared_ptr<TKFocusSystem>& focusSystem() const { return _focusSystem; }
    // The screen's focus is on while a focus window exists.
    bool isScreenFocusEnabled() const { return _screenFocusEnabled; }
    // The claims in ascending priority; empty once invalidated.
    const std::vector<std::shared_ptr<KSCorvidScreenFocusAssertion>>& assertions() const { return _assertions; }
    bool isInvalidated() const { return _invalidated; }

    // Gives the events back to the shell and keeps nothing from then on.
    void invalidate();

    std::string description() const override;

private:
    void _applyAssertion(const std::shared_ptr<KSCorvidScreenFocusAssertion>& assertion);
    void _updateEventFocus();
    void _deferEventsTo(const std::shared_ptr<const RWSEventFocusDeferralProperties>& target);

    const std::shared_ptr<TKScreen> _screen;
    const std::string _displayID;
    std::vector<std::shared_ptr<KSCorvidScreenFocusAssertion>> _assertions;
    bool _invalidated = false;
    std::shared_ptr<KSCorvidScreenFocusAssertion> _lastFocusAssertion;
    std::weak_ptr<TKWindow> _focusWindow;
    std::shared_ptr<TKFocusSystem> _focusSystem;
    bool _screenFocusEnabled = false;
};

// Whether a knob movement may cross between the car status bar and the rest
// of the screen.
class KSCorvidFocusMovementManager final : public Object {
public:
    // Focus headings of the toolkit.
    enum Heading : std::uint64_t { Up = 1, Down = 2, Left = 4, Right = 8, Next = 16, Previous = 32 };
    // Direction 0: from a scene into the status bar; 1: from the status bar back.
    bool isMovementAllowedForHeading(std::uint64_t heading, std::int64_t direction, bool isRTL,
                                     bool isLeftHandDrive) const;
};
