/*
 * Gathers the shell's preference groups behind one object, so that code needing a setting can
 * start here and pick the area. A request goes from an accessor to the matching lazy member, which
 * supplies the shared group; the group then looks up its properties by name through
 * KSAbstractDefaults. This class derives from the same base but declares no properties of its own.
 * A new area needs four matching entries: an include and a lazy member here, an accessor
 * declaration here, and its definition in the source file.
 */
#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSAccessibilityDefaults.h"
#include "kestrinefoundation/KSAppSwitcherDefaults.h"
#include "kestrinefoundation/KSApplicationDefaults.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSDemoDefaults.h"
#include "kestrinefoundation/KSGestureDefaults.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrinefoundation/KSIdleTimerDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrinefoundation/KSMiscellaneousDefaults.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"
#include "kestrinefoundation/KSNotificationCenterDefaults.h"
#include "kestrinefoundation/KSNotificationDefaults.h"
#include "kestrinefoundation/KSPIPDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "kestrinefoundation/KSPrototypingDefaults.h"
#include "kestrinefoundation/KSRoadlinkDefaults.h"
#include "kestrinefoundation/KSRotationDefaults.h"
#include "kestrinefoundation/KSSOSDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "kestrinefoundation/KSSetupDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "kestrinefoundation/KSStatusBarDefaults.h"
#include "kestrinefoundation/KSTesselDefaults.h"
#include "kestrinefoundation/KSThermalDefaults.h"
#include "kestrinefoundation/KSUsageDefaults.h"
#include "kestrinefoundation/KSVoiceControlDefaults.h"
#include "kestrinefoundation/KSWallpaperDefaults.h"
#include "kestrinefoundation/KSWorkspaceDefaults.h"

#include <memory>

// The shell's own preferences: one group per area, each made on first use and
// then kept. Safe from any thread.
class KSLocalDefaults final : public KSAbstractDefaults {
public:
    // The accessors follow one pattern: const, no arguments, and a shared pointer to the group as
    // the result. A caller may keep the pointer instead of asking again, because repeated calls
    // give the same group, and a change made through one holder goes to the same object that the
    // others use.
    std::shared_ptr<KSAccessibilityDefaults> accessibilityDefaults() const;
    std::shared_ptr<KSAppSwitcherDefaults> appSwitcherDefaults() const;
    std::shared_ptr<KSApplicationDefaults> applicationDefaults() const;
    std::shared_ptr<KSBootDefaults> bootDefaults() const;
    std::shared_ptr<KSDemoDefaults> demoDefaults() const;
    // Gives read access only: the gesture group has a getter for its switch but no public setter.
    // The idle timer group is read-only in the same way, while the hardware, icon and lock screen
    // groups can also write some of their properties.
    std::shared_ptr<KSGestureDefaults> gestureDefaults() const;
    std::shared_ptr<KSHardwareDefaults> hardwareDefaults() const;
    // Also the way to the legacy icon states, which are read and cleared on the group itself and
    // not through migrateAndRemoveOldDefaults below.
    std::shared_ptr<KSIconDefaults> iconDefaults() const;
    std::shared_ptr<KSIdleTimerDefaults> idleTimerDefaults() const;
    std::shared_ptr<KSLockScreenDefaults> lockScreenDefaults() const;
    std::shared_ptr<KSMiscellaneousDefaults> miscellaneousDefaults() const;
    std::shared_ptr<KSMultiUserDefaults> multiUserDefaults() const;
    std::shared_ptr<KSNotificationCenterDefaults> notificationCenterDefaults() const;
    std::shared_ptr<KSNotificationDefaults> notificationDefaults() const;
    std::shared_ptr<KSPIPDefaults> pipDefaults() const;
    std::shared_ptr<KSPowerDefaults> powerDefaults() const;
    std::shared_ptr<KSPrototypingDefaults> prototypingDefaults() const;
    std::shared_ptr<KSRoadlinkDefaults> roadlinkDefaults() const;
    std::shared_ptr<KSRotationDefaults> rotationDefaults() const;
    std::shared_ptr<KSSOSDefaults> sosDefaults() const;
    std::shared_ptr<KSSecurityDefaults> securityDefaults() const;
    std::shared_ptr<KSSetupDefaults> setupDefaults() const;
    std::shared_ptr<KSSoftwareUpdateDefaults> softwareUpdateDefaults() const;
    std::shared_ptr<KSSoundDefaults> soundDefaults() const;
    std::shared_ptr<KSStatusBarDefaults> statusBarDefaults() const;
    std::shared_ptr<KSTesselDefaults> tesselDefaults() const;
    std::shared_ptr<KSThermalDefaults> thermalDefaults() const;
    std::shared_ptr<KSUsageDefaults> usageDefaults() const;
    std::shared_ptr<KSVoiceControlDefaults> voiceControlDefaults() const;
    std::shared_ptr<KSWallpaperDefaults> wallpaperDefaults() const;
    std::shared_ptr<KSWorkspaceDefaults> workspaceDefaults() const;

    // Run by the build migration after an update: brings values that older
    // builds stored under other keys to this build's keys. The domain has kept
    // one layout so far, so there is nothing to move yet.
    void migrateAndRemoveOldDefaults();

private:
    // One holder for each accessor above, in the same order. The holders are built together with
    // this object, but the groups inside them are not, so creating a KSLocalDefaults does not
    // register the defaults of every area. When this object is destroyed the holders go in reverse
    // order of declaration; a group that a caller still shares outlives its holder.
    LazyMember<KSAccessibilityDefaults> _accessibilityDefaults;
    LazyMember<KSAppSwitcherDefaults> _appSwitcherDefaults;
    LazyMember<KSApplicationDefaults> _applicationDefaults;
    LazyMember<KSBootDefaults> _bootDefaults;
    LazyMember<KSDemoDefaults> _demoDefaults;
    LazyMember<KSGestureDefaults> _gestureDefaults;
    LazyMember<KSHardwareDefaults> _hardwareDefaults;
    LazyMember<KSIconDefaults> _iconDefaults;
    LazyMember<KSIdleTimerDefaults> _idleTimerDefaults;
    LazyMember<KSLockScreenDefaults> _lockScreenDefaults;
    LazyMember<KSMiscellaneousDefaults> _miscellaneousDefaults;
    LazyMember<KSMultiUserDefaults> _multiUserDefaults;
    LazyMember<KSNotificationCenterDefaults> _notificationCenterDefaults;
    LazyMember<KSNotificationDefaults> _notificationDefaults;
    LazyMember<KSPIPDefaults> _pipDefaults;
    LazyMember<KSPowerDefaults> _powerDefaults;
    LazyMember<KSPrototypingDefaults> _prototypingDefaults;
    LazyMember<KSRoadlinkDefaults> _roadlinkDefaults;
    LazyMember<KSRotationDefaults> _rotationDefaults;
    LazyMember<KSSOSDefaults> _sosDefaults;
    LazyMember<KSSecurityDefaults> _securityDefaults;
    LazyMember<KSSetupDefaults> _setupDefaults;
    LazyMember<KSSoftwareUpdateDefaults> _softwareUpdateDefaults;
    LazyMember<KSSoundDefaults> _soundDefaults;
    LazyMember<KSStatusBarDefaults> _statusBarDefaults;
    LazyMember<KSTesselDefaults> _tesselDefaults;
    LazyMember<KSThermalDefaults> _thermalDefaults;
    LazyMember<KSUsageDefaults> _usageDefaults;
    LazyMember<KSVoiceControlDefaults> _voiceControlDefaults;
    LazyMember<KSWallpaperDefaults> _wallpaperDefaults;
    LazyMember<KSWorkspaceDefaults> _workspaceDefaults;
};
