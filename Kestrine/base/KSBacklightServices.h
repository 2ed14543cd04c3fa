/*
 * Gathers the objects that drive the backlight, the sensors, sound and the HUD behind one group,
 * with one shared pointer slot for each. A service can be reached in two ways: the plain accessor,
 * which may make it, and the IfExists form, which only looks in the slot through _existing and can
 * return null. The host at the end has no making accessor: it is handed in through its setter and
 * read straight from its slot.
 */
#pragma once

#include "base/KSServiceGroup.h"

// Forward declarations are enough here, since a std::shared_ptr to an incomplete type can be held,
// copied and returned. Code that calls into one of these classes must include that class's own
// header. This keeps the group's header light for the many places that include it for a single
// service.
class KSBacklightController;
class KSBacklightHost;
class KSBrightnessController;
class KSHIDInterface;
class KSHUDController;
class KSLiquidDetectionManager;
class KSMotionGestureController;
class KSOrientationLockManager;
class KSOrientationTallydLogger;
class KSPocketStateMonitor;
class KSProximitySensorManager;
class KSScreenFlash;
class KSScreenManager;
class KSSoundController;
class KSThermalController;
class KSUserEventInterface;
class VolumeControl;

// The backlight's and the sensors' services and hosts (backlight/), reached through
// KSShellServices::current().backlight(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSBacklightServices : public KSServiceGroup {
public:
    // Both references go straight to the base class. Every slot below starts null, so building the
    // group makes no service.
    KSBacklightServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSBacklightController> backlightController();
    // For callers that should act only if the service is already there, such as cleanup or a
    // passing query: it is const and makes nothing, so the result must be tested for null. The
    // pointer comes back by value, so the caller's copy keeps the service alive even if the slot
    // is emptied meanwhile. The other IfExists accessors follow the same pattern.
    std::shared_ptr<KSBacklightController> backlightControllerIfExists() const {
        return _existing(_backlightController);
    }
    std::shared_ptr<KSBrightnessController> brightnessController();
    std::shared_ptr<KSBrightnessController> brightnessControllerIfExists() const {
        return _existing(_brightnessController);
    }
    std::shared_ptr<KSHIDInterface> hidInterface();
    std::shared_ptr<KSHIDInterface> hidInterfaceIfExists() const { return _existing(_hidInterface); }
    std::shared_ptr<KSHUDController> hudController();
    std::shared_ptr<KSHUDController> hudControllerIfExists() const { return _existing(_hudController); }
    std::shared_ptr<KSLiquidDetectionManager> liquidDetectionManager();
    std::shared_ptr<KSLiquidDetectionManager> liquidDetectionManagerIfExists() const {
        return _existing(_liquidDetectionManager);
    }
    // Named for its role rather than its type: the slot holds a KSScreenFlash.
    std::shared_ptr<KSScreenFlash> mainScreenFlasher();
    std::shared_ptr<KSScreenFlash> mainScreenFlasherIfExists() const { return _existing(_mainScreenFlasher); }
    std::shared_ptr<KSMotionGestureController> motionGestureController();
    std::shared_ptr<KSMotionGestureController> motionGestureControllerIfExists() const {
        return _existing(_motionGestureController);
    }
    std::shared_ptr<KSOrientationLockManager> orientationLockManager();
    std::shared_ptr<KSOrientationLockManager> orientationLockManagerIfExists() const {
        return _existing(_orientationLockManager);
    }
    std::shared_ptr<KSOrientationTallydLogger> orientationTallydLogger();
    std::shared_ptr<KSOrientationTallydLogger> orientationTallydLoggerIfExists() const {
        return _existing(_orientationTallydLogger);
    }
    std::shared_ptr<KSPocketStateMonitor> pocketStateMonitor();
    std::shared_ptr<KSPocketStateMonitor> pocketStateMonitorIfExists() const {
        return _existing(_pocketStateMonitor);
    }
    std::shared_ptr<KSProximitySensorManager> proximitySensorManager();
    std::shared_ptr<KSProximitySensorManager> proximitySensorManagerIfExists() const {
        return _existing(_proximitySensorManager);
    }
    std::shared_ptr<KSScreenManager> screenManager();
    std::shared_ptr<KSScreenManager> screenManagerIfExists() const { return _existing(_screenManager); }
    std::shared_ptr<KSSoundController> soundController();
    std::shared_ptr<KSSoundController> soundControllerIfExists() const { return _existing(_soundController); }
    std::shared_ptr<KSThermalController> thermalController();
    std::shared_ptr<KSThermalController> thermalControllerIfExists() const {
        return _existing(_thermalController);
    }
    std::shared_ptr<KSUserEventInterface> userEventInterface();
    std::shared_ptr<KSUserEventInterface> userEventInterfaceIfExists() const {
        return _existing(_userEventInterface);
    }
    std::shared_ptr<VolumeControl> volumeControl();
    std::shared_ptr<VolumeControl> volumeControlIfExists() const { return _existing(_volumeControl); }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSBacklightHost>& backlightHost() const { return _backlightHost; }
    // Moving the value in releases the slot's share of the previous host, and a null value clears
    // the slot. The getter above returns a reference to the slot itself, so a caller that keeps
    // the reference sees the replacement, while one that copies the pointer keeps the earlier host
    // alive.
    void setBacklightHost(std::shared_ptr<KSBacklightHost> value) { _backlightHost = std::move(value); }

private:
    // A new service needs a forward declaration, its accessor pair and a slot here. If slots are
    // still filled when the group is destroyed, C++ releases them in reverse order of declaration,
    // so the host goes first and this controller last.
    std::shared_ptr<KSBacklightController> _backlightController;
    std::shared_ptr<KSBrightnessController> _brightnessController;
    std::shared_ptr<KSHIDInterface> _hidInterface;
    std::shared_ptr<KSHUDController> _hudController;
    std::shared_ptr<KSLiquidDetectionManager> _liquidDetectionManager;
    std::shared_ptr<KSScreenFlash> _mainScreenFlasher;
    std::shared_ptr<KSMotionGestureController> _motionGestureController;
    std::shared_ptr<KSOrientationLockManager> _orientationLockManager;
    std::shared_ptr<KSOrientationTallydLogger> _orientationTallydLogger;
    std::shared_ptr<KSPocketStateMonitor> _pocketStateMonitor;
    std::shared_ptr<KSProximitySensorManager> _proximitySensorManager;
    std::shared_ptr<KSScreenManager> _screenManager;
    std::shared_ptr<KSSoundController> _soundController;
    std::shared_ptr<KSThermalController> _thermalController;
    std::shared_ptr<KSUserEventInterface> _userEventInterface;
    std::shared_ptr<VolumeControl> _volumeControl;
    // Set from outside and read without _existing, unlike the service slots above.
    std::shared_ptr<KSBacklightHost> _backlightHost;
};
