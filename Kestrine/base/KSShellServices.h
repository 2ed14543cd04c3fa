#pragma once

#include "base/KSAlertServices.h"
#include "base/KSAnimationServices.h"
#include "base/KSApplicationServices.h"
#include "base/KSAssistantServices.h"
#include "base/KSBacklightServices.h"
#include "base/KSBannerServices.h"
#include "base/KSBaseServices.h"
#include "base/KSCarServices.h"
#include "base/KSControlCenterServices.h"
#include "base/KSHardwareServices.h"
#include "base/KSHomeScreenServices.h"
#include "base/KSIconServices.h"
#include "base/KSLockServices.h"
#include "base/KSMultitaskingServices.h"
#include "base/KSNotificationServices.h"
#include "base/KSSceneServices.h"
#include "base/KSSearchServices.h"
#include "base/KSServerServices.h"
#include "base/KSSettingsServices.h"
#include "base/KSStatusBarServices.h"
#include "base/KSSwitcherServices.h"
#include "base/KSTelephonyServices.h"
#include "base/KSTestingServices.h"
#include "base/KSUpdateServices.h"
#include "base/KSWallpaperServices.h"
#include "base/KSWorkspaceServices.h"

#include <string>
#include <vector>

// The shell's long-lived services, and the hosts through which a floor reaches
// the floors above it, for the callers that are not yet handed them in their
// constructors. There is one set: KSShell (core/KSShell.h) makes the services
// of a booted shell in its written order and drops them in reverse; in a test
// that boots no shell each one is made when it is first asked for, and the
// test's tear-down drops them before the platform's singletons go.
//
// The services come in groups, one an area (the area whose folder holds the
// service's class): KSShellServices::current().lock().lockScreenManager().
// Each group keeps its area's slots; the order the services are made and
// dropped in, and the lock, are one for all the groups, here.
//
// A service's accessor is defined in the service's own source, so a floor
// reaches only what lies at or below it: a reach up fails to link. Every call
// here is counted against a budget that only falls (docs/structure.md): a
// service handed to its users takes their calls off it. The services are made
// and asked for on the main thread; the lock keeps a slot whole for the few
// read from other queues.
class KSShellServices {
public:
    static KSShellServices& current();

    // The services in the order their making began, since the set was last
    // emptied: what the shell's written order is checked against.
    std::vector<std::string> servicesInTheOrderMade() const { return _slots.servicesInTheOrderMade(); }
    // The services in the order they were dropped, since the set was last
    // emptied by its owner.
    std::vector<std::string> servicesInTheOrderDropped() const { return _slots.servicesInTheOrderDropped(); }
    // Drops every service made, the last made first across all the groups,
    // and any a dropped one makes again as it goes; the hosts stay. Called by
    // the shell that owns the set as it goes.
    void dropServices() { _slots.dropServices(); }

    // The groups of services, one an area.
    KSAlertServices& alerts() { return _alerts; }
    KSAnimationServices& animations() { return _animations; }
    KSApplicationServices& applications() { return _applications; }
    KSAssistantServices& assistant() { return _assistant; }
    KSBacklightServices& backlight() { return _backlight; }
    KSBannerServices& banners() { return _banners; }
    KSBaseServices& base() { return _base; }
    KSCarServices& car() { return _car; }
    KSControlCenterServices& controlCenter() { return _controlCenter; }
    KSHardwareServices& hardware() { return _hardware; }
    KSHomeScreenServices& homeScreen() { return _homeScreen; }
    KSIconServices& icons() { return _icons; }
    KSLockServices& lock() { return _lock; }
    KSMultitaskingServices& multitasking() { return _multitasking; }
    KSNotificationServices& notifications() { return _notifications; }
    KSSceneServices& scenes() { return _scenes; }
    KSSearchServices& search() { return _search; }
    KSServerServices& servers() { return _servers; }
    KSSettingsServices& settings() { return _settings; }
    KSStatusBarServices& statusBar() { return _statusBar; }
    KSSwitcherServices& switcher() { return _switcher; }
    KSTelephonyServices& telephony() { return _telephony; }
    KSTestingServices& testing() { return _testing; }
    KSUpdateServices& update() { return _update; }
    KSWallpaperServices& wallpaper() { return _wallpaper; }
    KSWorkspaceServices& workspace() { return _workspace; }

private:
    KSShellServices() = default;

    KSServiceSlots _slots;
    KSAlertServices _alerts{*this, _slots};
    KSAnimationServices _animations{*this, _slots};
    KSApplicationServices _applications{*this, _slots};
    KSAssistantServices _assistant{*this, _slots};
    KSBacklightServices _backlight{*this, _slots};
    KSBannerServices _banners{*this, _slots};
    KSBaseServices _base{*this, _slots};
    KSCarServices _car{*this, _slots};
    KSControlCenterServices _controlCenter{*this, _slots};
    KSHardwareServices _hardware{*this, _slots};
    KSHomeScreenServices _homeScreen{*this, _slots};
    KSIconServices _icons{*this, _slots};
    KSLockServices _lock{*this, _slots};
    KSMultitaskingServices _multitasking{*this, _slots};
    KSNotificationServices _notifications{*this, _slots};
    KSSceneServices _scenes{*this, _slots};
    KSSearchServices _search{*this, _slots};
    KSServerServices _servers{*this, _slots};
    KSSettingsServices _settings{*this, _slots};
    KSStatusBarServices _statusBar{*this, _slots};
    KSSwitcherServices _switcher{*this, _slots};
    KSTelephonyServices _telephony{*this, _slots};
    KSTestingServices _testing{*this, _slots};
    KSUpdateServices _update{*this, _slots};
    KSWallpaperServices _wallpaper{*this, _slots};
    KSWorkspaceServices _workspace{*this, _slots};
};
