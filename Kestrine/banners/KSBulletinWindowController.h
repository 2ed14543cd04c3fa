#pragma once

#include "banners/KSBulletinWindowClient.h"

#include "workspace/KSBulletinWindowBusyState.h"

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class KSBulletinRootViewController;
class KSBulletinWindow;
class KSShellServices;

// The window that carries the pull-down notification centre and banners. It
// exists while some object is its window client, is the key window while a
// client requires it, and can be held busy by named reasons: while busy no
// new banner comes up, and busy clients hear when the last reason goes. It
// also answers the gesture code whether the notification centre may be
// pulled down or pushed up and whether a banner may be pushed away, asking
// the services it is made with. Main thread only.
class KSBulletinWindowController final : public Object, public KSBulletinWindowBusyState {
public:
    static std::shared_ptr<KSBulletinWindowController> create(KSShellServices& services);

    explicit KSBulletinWindowController(KSShellServices& services) : _services(services) {}

    // The first client makes and shows the window (level: lock screen + 45);
    // the last one to go hides and releases it. Clients are held strongly.
    void addWindowClient(const std::shared_ptr<KSBulletinWindowClient>& client);
    void removeWindowClient(const std::shared_ptr<KSBulletinWindowClient>& client);
    bool hasKeyClients() const { return !_keyClients.empty(); }

    // Reasons are a set: adding one twice holds it once, removing an absent
    // one changes nothing. An empty reason is refused (logged). When the last
    // reason goes, the busy clients are told in turn, until one of them makes
    // the window busy again.
    void setBusyForReason(bool busy, const std::string& reason) override;
    // While any reason is held.
    bool isBusy() const { return !_busyReasons.empty(); }
    const std::set<std::string>& busyReasons() const { return _busyReasons; }
    void addBusyClient(const std::shared_ptr<KSBulletinBusyClient>& client);
    void removeBusyClient(const std::shared_ptr<KSBulletinBusyClient>& client);

    bool wantsKeyWindow() const { return _wantsKeyWindow; }
    // Makes the window key, or resigns it, to match what the clients want.
    void updateKeyWindowStatusIfNecessary();

    const std::shared_ptr<KSBulletinWindow>& window() const { return _bulletinWindow; }
    const std::shared_ptr<KSBulletinRootViewController>& rootViewController() const { return _rootVC; }
    bool isWindowAboveAssistant() const { return _aboveAssistant; }
    void setWindowAboveAssistant(bool above) { _aboveAssistant = above; }

    // Whether a pull from the top edge may show the notification centre, as
    // a gesture of the shell's views, as a system gesture, and as a system
    // gesture that starts on a banner (a banner on screen then does not
    // refuse). A system gesture while the interface is locked also needs the
    // lock screen's leave. Refusals are logged.
    bool allowsShowNotificationsGesture() const override { return _allowsShowNotificationsGestureFromBanner(false); }
    bool allowsShowNotificationsSystemGesture() const {
        return _allowsShowNotificationsSystemGestureFromBanner(false);
    }
    bool allowsShowNotificationsSystemGestureFromBanner() const {
        return _allowsShowNotificationsSystemGestureFromBanner(true);
    }
    // While the notification centre is up and at rest, the keyboard is not
    // typing into this window, and no banner with a keyboard is up.
    bool allowsHideNotificationsGesture() const;
    // While the banner controller shows a banner it is not already following
    // a dismissal of.
    bool allowsDismissBannerGesture() const;

    // From the window's key hooks: tell the key clients.
    void didBecomeKeyWindow();
    void didResignKeyWindow();

private:
    bool _allowsShowNotificationsGestureFromBanner(bool fromBanner) const;
    bool _allowsShowNotificationsSystemGestureFromBanner(bool fromBanner) const;
    void _createWindow();

    KSShellServices& _services;

    std::shared_ptr<KSBulletinWindow> _bulletinWindow;
    bool _aboveAssistant = false;
    std::vector<std::shared_ptr<KSBulletinWindowClient>> _windowClients;
    std::vector<std::shared_ptr<KSBulletinWindowClient>> _keyClients;
    std::vector<std::shared_ptr<KSBulletinBusyClient>> _busyClients;
    std::set<std::string> _busyReasons;
    std::shared_ptr<KSBulletinRootViewController> _rootVC;
    bool _wantsKeyWindow = false;

    void _setWantsKeyWindow(bool wants);
};
