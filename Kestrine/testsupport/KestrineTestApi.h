/*
 * Gives tests static doors to the application object's inner members. Most calls pass straight to
 * its hardware event handler, a few to the application itself or its orientation part, and add no
 * logic of their own. Returning decltype(auto) keeps the exact result type of the member,
 * references included. dropShell() is the exception: it takes state apart, and KSTestShell calls
 * it from its destructor.
 */
#pragma once

#include "core/Kestrine.h"

// What tests reach inside the application object.
class KestrineTestApi {
public:
    // Drops the shell the application made, with its services, as the
    // application's going would.
    static void dropShell(Kestrine& application) {
        // Cleared before the owned shell is released, so code that runs during the teardown finds
        // no shell here instead of one half destroyed.
        application._shell = nullptr;
        application._ownedShell.reset();
    }
    // Like the other calls through `_hardwareEvents`, this needs an application whose handler
    // exists, since the pointer is not checked.
    static decltype(auto) handleHIDEvent(Kestrine& self, const std::shared_ptr<const RWSHIDEvent>& event) {
        return self._hardwareEvents->handleHIDEvent(event);
    }
    static decltype(auto)
    computeVolumeButtonsHavePrecedenceWithHandler(Kestrine& self,
                                                  std::function<void(std::uint64_t precedence)> handler) {
        // The handler is passed on as a named value, not moved; this function's own copy ends when
        // the call returns.
        return self._hardwareEvents->computeVolumeButtonsHavePrecedenceWithHandler(handler);
    }
    static decltype(auto) handleGotoHomeScreenShortcut(Kestrine& self) {
        // Goes to the application itself, not through the event handler.
        return self._handleGotoHomeScreenShortcut();
    }
    static decltype(auto) isDim(const Kestrine& self) { return self._hardwareEvents->isDim(); }
    static decltype(auto) logReliabilityInfoForEvent(const Kestrine& self, const RWSHIDEvent& event) {
        return self._hardwareEvents->logReliabilityInfoForEvent(event);
    }
    // Takes the precedence directly, so a test can apply a chosen value without computing one
    // through the handler above.
    static decltype(auto) mainQueue_applyVolumeAndPowerButtonPriorities(Kestrine& self,
                                                                        std::uint64_t precedence) {
        return self._hardwareEvents->mainQueue_applyVolumeAndPowerButtonPriorities(precedence);
    }
    static decltype(auto) reportTallydLoggingForVolumeChangedEvent(Kestrine& self, const RWSHIDEvent& event) {
        return self._hardwareEvents->reportTallydLoggingForVolumeChangedEvent(event);
    }
    static decltype(auto) sendBanditsVolumeDecreased(const Kestrine& self) {
        return self._hardwareEvents->sendBanditsVolumeDecreased();
    }
    static decltype(auto) sendBanditsVolumeIncreased(const Kestrine& self) {
        return self._hardwareEvents->sendBanditsVolumeIncreased();
    }
    static decltype(auto) shouldSwallowHIDEvent(Kestrine& self,
                                                const std::shared_ptr<const RWSHIDEvent>& event) {
        return self._hardwareEvents->shouldSwallowHIDEvent(event);
    }
    // Answers a reference to an object the application holds: it must exist already, and the
    // reference must not be kept beyond it.
    static KSSignificantTimeTimers& significantTimeTimers(Kestrine& self) { return *self._significantTimeTimers; }
    static decltype(auto) statusBarOrientationFollowsWindow(const Kestrine& self, const TKWindow& window) {
        // Asks through the orientation() accessor, so a const application is enough.
        return self.orientation().statusBarOrientationFollowsWindow(window);
    }
    static decltype(auto) toggleSearch(Kestrine& self) { return self._hardwareEvents->toggleSearch(); }
    static decltype(auto) updateHomeScreenPresenceNotification(Kestrine& self) {
        return self._updateHomeScreenPresenceNotification();
    }
    // Unlike the call that applies a given precedence, this one takes no value from the test.
    static decltype(auto) updateVolumeAndPowerButtonPrioritiesForNotification(Kestrine& self) {
        return self._hardwareEvents->updateVolumeAndPowerButtonPrioritiesForNotification();
    }
    // Calls the application's own reaction directly, so a test can exercise it without breaking a
    // connection.
    static decltype(auto) xapServerConnectionDiedNotification(Kestrine& self) {
        return self._xapServerConnectionDiedNotification();
    }
};
