/*
 * Hands out the preference groups, one accessor for each. Every accessor asks its own lazy member
 * for the group, so the first call for an area makes that group and later calls return the one
 * already kept. No accessor touches another group, so they can be called in any order and an area
 * that nobody asks for is never built through here. Values are not read at this level: the caller
 * takes a group and then uses that group's own getters and setters.
 */
#include "kestrinefoundation/KSLocalDefaults.h"

// The shared pointer is returned by value, so the caller becomes a co-owner and the group stays
// alive for as long as the caller holds it. The method is const although its first call may make
// the group; the lazy member does that work behind its get().
std::shared_ptr<KSAccessibilityDefaults> KSLocalDefaults::accessibilityDefaults() const {
    return _accessibilityDefaults.get();
}

std::shared_ptr<KSAppSwitcherDefaults> KSLocalDefaults::appSwitcherDefaults() const {
    return _appSwitcherDefaults.get();
}

std::shared_ptr<KSApplicationDefaults> KSLocalDefaults::applicationDefaults() const {
    return _applicationDefaults.get();
}

std::shared_ptr<KSBootDefaults> KSLocalDefaults::bootDefaults() const {
    return _bootDefaults.get();
}

std::shared_ptr<KSDemoDefaults> KSLocalDefaults::demoDefaults() const {
    return _demoDefaults.get();
}

std::shared_ptr<KSGestureDefaults> KSLocalDefaults::gestureDefaults() const {
    return _gestureDefaults.get();
}

std::shared_ptr<KSHardwareDefaults> KSLocalDefaults::hardwareDefaults() const {
    return _hardwareDefaults.get();
}

std::shared_ptr<KSIconDefaults> KSLocalDefaults::iconDefaults() const {
    return _iconDefaults.get();
}

std::shared_ptr<KSIdleTimerDefaults> KSLocalDefaults::idleTimerDefaults() const {
    return _idleTimerDefaults.get();
}

std::shared_ptr<KSLockScreenDefaults> KSLocalDefaults::lockScreenDefaults() const {
    return _lockScreenDefaults.get();
}

std::shared_ptr<KSMiscellaneousDefaults> KSLocalDefaults::miscellaneousDefaults() const {
    return _miscellaneousDefaults.get();
}

std::shared_ptr<KSMultiUserDefaults> KSLocalDefaults::multiUserDefaults() const {
    return _multiUserDefaults.get();
}

// Separate from notificationDefaults below: the two have different types and their own lazy
// members, so getting one does not make the other.
std::shared_ptr<KSNotificationCenterDefaults> KSLocalDefaults::notificationCenterDefaults() const {
    return _notificationCenterDefaults.get();
}

std::shared_ptr<KSNotificationDefaults> KSLocalDefaults::notificationDefaults() const {
    return _notificationDefaults.get();
}

std::shared_ptr<KSPIPDefaults> KSLocalDefaults::pipDefaults() const {
    return _pipDefaults.get();
}

std::shared_ptr<KSPowerDefaults> KSLocalDefaults::powerDefaults() const {
    return _powerDefaults.get();
}

std::shared_ptr<KSPrototypingDefaults> KSLocalDefaults::prototypingDefaults() const {
    return _prototypingDefaults.get();
}

std::shared_ptr<KSRoadlinkDefaults> KSLocalDefaults::roadlinkDefaults() const {
    return _roadlinkDefaults.get();
}

std::shared_ptr<KSRotationDefaults> KSLocalDefaults::rotationDefaults() const {
    return _rotationDefaults.get();
}

std::shared_ptr<KSSOSDefaults> KSLocalDefaults::sosDefaults() const {
    return _sosDefaults.get();
}

std::shared_ptr<KSSecurityDefaults> KSLocalDefaults::securityDefaults() const {
    return _securityDefaults.get();
}

std::shared_ptr<KSSetupDefaults> KSLocalDefaults::setupDefaults() const {
    return _setupDefaults.get();
}

std::shared_ptr<KSSoftwareUpdateDefaults> KSLocalDefaults::softwareUpdateDefaults() const {
    return _softwareUpdateDefaults.get();
}

std::shared_ptr<KSSoundDefaults> KSLocalDefaults::soundDefaults() const {
    return _soundDefaults.get();
}

std::shared_ptr<KSStatusBarDefaults> KSLocalDefaults::statusBarDefaults() const {
    return _statusBarDefaults.get();
}

std::shared_ptr<KSTesselDefaults> KSLocalDefaults::tesselDefaults() const {
    return _tesselDefaults.get();
}

std::shared_ptr<KSThermalDefaults> KSLocalDefaults::thermalDefaults() const {
    return _thermalDefaults.get();
}

std::shared_ptr<KSUsageDefaults> KSLocalDefaults::usageDefaults() const {
    return _usageDefaults.get();
}

std::shared_ptr<KSVoiceControlDefaults> KSLocalDefaults::voiceControlDefaults() const {
    return _voiceControlDefaults.get();
}

std::shared_ptr<KSWallpaperDefaults> KSLocalDefaults::wallpaperDefaults() const {
    return _wallpaperDefaults.get();
}

std::shared_ptr<KSWorkspaceDefaults> KSLocalDefaults::workspaceDefaults() const {
    return _workspaceDefaults.get();
}

// The empty body means that a call changes nothing and may be repeated freely. In particular it
// does not call KSIconDefaults::clearLegacyDefaults, so the legacy icon states stay stored until
// that method is called on the icon group.
void KSLocalDefaults::migrateAndRemoveOldDefaults() {}
