#pragma once

#include "applications/KSDisplaySettingsProtocol.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <optional>
#include <string>

// A full-screen alert as the workspace sees it: what the transactions, the
// scene layout and the workspace's own alert functions ask of an alert. The
// alerts' `KSAlert` is the one kind of it; the workspace holds alerts only
// by this base. Its settings records are those that travel with it through
// workspace transactions. Main thread only.
class KSFullScreenAlert : public KSDisplaySettingsProtocol, public SWDescriptionProviding {
public:
    ~KSFullScreenAlert() override = default;

    // The class name of the alert.
    virtual std::string className() const = 0;
    virtual std::string description() const = 0;

    // --- Services it stands for.
    virtual bool matchesAnyInCallService() const = 0;
    virtual bool isRemote() const = 0;
    // The bundle identifier of the application the alert stands for, if any.
    virtual std::optional<std::string> impersonatedApplicationBundleID() const = 0;
    virtual bool isHostingAnApp() const = 0;
    // The user sent the alert away with the home button and it slides off the
    // screen, leaving the home screen behind it.
    virtual bool slidesOffAfterHomeButtonDismissal() const = 0;
    // A tap on the double-height status bar while the alert is up; true when
    // the alert took it (a remote alert hands it to its service).
    virtual bool handleDoubleHeightStatusBarTap() = 0;

    // --- Rotation of the alert's screen.
    virtual bool shouldAutorotate() const = 0;

    // --- What its coming and going changes.
    virtual bool undimsDisplay() const = 0;
    virtual bool managesOwnStatusBarAtActivation() const = 0;
    virtual bool shouldPendAlertItemsWhileActive() const = 0;
    // The reason alert items are held back for while the alert shows.
    virtual std::string reasonForPendingAlerts() const = 0;
    virtual std::uint64_t statusBarStyleOverridesToCancel() const = 0;
    virtual std::int64_t whitePointAdaptivityStyle() const = 0;
    // Whether bringing the alert up takes the app switcher down first.
    virtual bool dismissesSwitcherOnActivation() const = 0;
    // Whether the control centre stays down while the alert is on top.
    virtual bool suppressesControlCenter() const = 0;

    // --- The wallpaper style it asks for.
    virtual bool wantsCustomBackgroundStyle() const = 0;
    virtual bool wantsCustomBackgroundStyleForAllWallpaperVariants() const = 0;
    virtual std::int64_t customBackgroundStyle() const = 0;
};
