#include "commands/DeviceCommands.h"

#include "ControlInvocation.h"

#include "assistant/KSAssistantController.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSSwitchHUDs.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "audio/AudioSystemController.h"
#include "motion/CMWakeGestureManager.h"
#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSOrientationService.h"
#include "rearward/RWSProximitySensor.h"
#include "simulator/SimulatedThermalSensor.h"

#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSRotationDefaults.h"
#include "kestrineui/KSUIRingerSwitch.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The names the control language gives the orientations.
constexpr std::pair<std::string_view, RWSDeviceOrientation> kOrientations[] = {
    {"portrait", RWSDeviceOrientation::Portrait},
    {"portrait-upside-down", RWSDeviceOrientation::PortraitUpsideDown},
    {"landscape-left", RWSDeviceOrientation::LandscapeLeft},
    {"landscape-right", RWSDeviceOrientation::LandscapeRight},
    {"face-up", RWSDeviceOrientation::FaceUp},
    {"face-down", RWSDeviceOrientation::FaceDown},
};

} // namespace

std::vector<ControlCommandTable::Entry> DeviceCommands::entries() {
    return {{"rotate", &rotate}, {"proximity", &proximity}, {"thermal", &thermal}, {"reduce-motion", &reduceMotion},
            {"switcher-style", &switcherStyle}, {"rotation-lock", &rotationLock}, {"lift", &lift},
            {"assistant", &assistant}, {"side-switch", &sideSwitch}, {"volume-limit", &volumeLimit}};
}

void DeviceCommands::rotate(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string name = invocation->arguments().text("ORIENTATION");
    for (const auto& [orientationName, orientation] : kOrientations) {
        if (orientationName == name) {
            RWSOrientationService::sharedInstance()->setDeviceOrientation(static_cast<int>(orientation));
            invocation->succeed("device " + RWSDeviceOrientationName(orientation));
            return;
        }
    }
    invocation->fail("no orientation is called " + name);
}

void DeviceCommands::proximity(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string state = invocation->arguments().text("STATE");
    RWSProximitySensor::sharedInstance()->setObjectWithinProximity(state == "near");
    invocation->succeed("proximity " + state);
}

void DeviceCommands::thermal(const std::shared_ptr<ControlInvocation>& invocation) {
    const auto pressure = static_cast<std::int32_t>(invocation->arguments().integer("PRESSURE", 0));
    SimulatedThermalSensor::sharedInstance()->setState({.level = pressure});
    std::string text = "thermal pressure " + std::to_string(pressure);
    if (invocation->arguments().has("--warning")) {
        const bool show = invocation->arguments().text("--warning") == "show";
        const auto center = SystemNotificationCenter::sharedInstance();
        center->setState(ThermalSensor::kWarningAlertName, show ? 1 : 0);
        center->post(ThermalSensor::kWarningAlertName);
        text += show ? ", warning asked for" : ", warning taken back";
    }
    // The shell hears of both on the main queue; the reply waits for it.
    invocation->after(0, [invocation, text] { invocation->succeed(text); });
}

void DeviceCommands::reduceMotion(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string state = invocation->arguments().text("STATE");
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(state == "on");
    invocation->succeed("reduce motion " + state);
}

// The user's switch for the voice assistant: with it off, a held home
// button or headset button brings voice control in its place.
void DeviceCommands::assistant(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string state = invocation->arguments().text("STATE");
    const auto plugin = KSShellServices::current().assistant().assistantController()->pluginController();
    if (!plugin) {
        invocation->fail("the device has no voice assistant");
        return;
    }
    plugin->setSupportedAndEnabled(state == "on");
    invocation->succeed("voice assistant " + state);
}

// The tunable switcher style the next presentation of the switcher is made
// with: the deck (0) or the plain table of applications (1).
void DeviceCommands::switcherStyle(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string style = invocation->arguments().text("STYLE");
    KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings()->switcherStyle =
        style == "table" ? 1 : 0;
    invocation->succeed("switcher style " + style);
}

// As the side switch does when it serves as rotation lock: the lock follows
// the switch, and the HUD shows the new state when it changed.
void DeviceCommands::rotationLock(const std::shared_ptr<ControlInvocation>& invocation) {
    const bool locked = invocation->arguments().text("STATE") == "on";
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    if (manager->isUserLocked() == locked) {
        invocation->fail(std::string("the rotation is ") + (locked ? "locked" : "unlocked") + " already");
        return;
    }
    if (locked) {
        manager->lock();
    } else {
        manager->unlock();
    }
    KSRotationLockHUDController::activateWithLocked(locked);
    const std::string reply = std::string("rotation ") + (locked ? "locked" : "unlocked");
    // The lock is kept in the shell's preferences, to be taken up again after a restart.
    if (!KSShellServices::current().base().localDefaults()->rotationDefaults()->synchronizeDefaults()) {
        invocation->fail(
            reply + ", but the lock could not be kept: the preferences could not be written (see the log)");
        return;
    }
    invocation->succeed(reply);
}

// The user's choice of what the side switch does, as the settings make it:
// silence the ringer, or lock the rotation. The shell hears the change on the
// main queue and the switch's present position takes effect at once; the
// reply waits for it.
void DeviceCommands::sideSwitch(const std::shared_ptr<ControlInvocation>& invocation) {
    if (!KSUIHasHIDRingerSwitch()) {
        invocation->fail("the device has no side switch");
        return;
    }
    const bool asLock = invocation->arguments().text("USE") == "rotation-lock";
    KSShellServices::current().base().localDefaults()->hardwareDefaults()->setUseHardwareSwitchAsOrientationLock(asLock);
    const std::string reply = asLock ? "side switch locks the rotation" : "side switch silences the ringer";
    invocation->after(0, [invocation, reply] { invocation->succeed(reply); });
}

// The audio system of a device sold where the media volume has a limit: it
// holds the volume at LEVEL until the user goes past it, which the volume HUD
// shows; a LEVEL of 1 lifts the limit. The shell hears it on the main queue;
// the reply waits for it.
void DeviceCommands::volumeLimit(const std::shared_ptr<ControlInvocation>& invocation) {
    const auto level = static_cast<float>(invocation->arguments().number("LEVEL", 1));
    const auto audio = AudioSystemController::sharedInstance();
    const bool limited = level < 1;
    audio->setEUDevice(limited);
    audio->setEUVolumeLimit(limited ? std::optional<float>(level) : std::nullopt);
    audio->setEUVolumeLimitEnforced(limited);
    const std::string reply = limited ? "media volume limited to " + invocation->arguments().text("LEVEL")
                                      : "media volume not limited";
    invocation->after(0, [invocation, reply] { invocation->succeed(reply); });
}

// The device's motion sensors report the wake gesture: raised to be looked at
// (state 1) or put down again (state 2). The shell hears it on the main
// queue; the reply waits for it.
void DeviceCommands::lift(const std::shared_ptr<ControlInvocation>& invocation) {
    if (!CMWakeGestureManager::isWakeGestureAvailable()) {
        invocation->fail("the device has no lift to wake");
        return;
    }
    const bool raise = invocation->arguments().text("MOTION") == "raise";
    const bool heard = CMWakeGestureManager::simulateWakeGestureState(raise ? CMWakeGestureManager::kStateWake
                                                                            : CMWakeGestureManager::kStateSleep);
    std::string text = raise ? "device raised" : "device put down";
    if (!heard) {
        text += " (lift to wake is off)";
    }
    invocation->after(0, [invocation, text] { invocation->succeed(text); });
}
