#pragma once

#include "alerts/KSAlertItem.h"
#include "toolkit/TKAlertController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSApplication;
class Notification;

// Tells the user why a launch needs something first: type 1, the network in
// airplane mode (with the data flag: the application needs data); type 2, a
// launch during a call.
class KSLaunchAlertItem : public KSAlertItem {
public:
    static constexpr const char* kAirplaneModeSettingsURL = "prefs:root=ROOT#AIRPLANE_MODE";

    KSLaunchAlertItem(std::int32_t type, bool dataAlert, bool usesCellNetwork,
                      std::optional<std::string> bundleID);
    ~KSLaunchAlertItem() override;

    // The application's launch alert of `type` (1 airplane mode, 2 a launch
    // during a call), raised once per application until its record forgets
    // the type: the data flag set, the cellular flag from the application's
    // data usage, tied to the application. Whether it was raised.
    static bool showLaunchAlertForApplicationType(const std::shared_ptr<KSApplication>& application,
                                                  std::uint32_t type);

    std::int32_t type() const { return _type; }
    bool dismissOnLock() const override { return true; }
    // Picks the variant for the type and flags; any other type leaves the alert empty.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

    void configureForAirplaneModeDataAlertOnCellular(bool messages);
    void configureForAirplaneModeDataAlertOffCellular(bool messages);
    void configureForAirplaneModeNonDataAlert();
    void configureForInCall();
    void turnOffAirplaneMode();
    void sendUserToSettings();

    // The application whose launch raised the item: the item goes away when
    // that application leaves the foreground.
    std::shared_ptr<KSApplication> associatedDisplay() const { return _associatedDisplay.lock(); }
    void setAssociatedWithDisplay(const std::shared_ptr<KSApplication>& application);

private:
    void _addAction(const std::string& key, TKAlertActionStyle style, void (KSLaunchAlertItem::*action)());

    std::int32_t _type;
    bool _dataAlert;
    bool _usesCellNetwork;
    std::optional<std::string> _bundleID;
    std::weak_ptr<KSApplication> _associatedDisplay;
    std::shared_ptr<Object> _displayDeactivationObserver;

    void _displayDeactivated(const Notification& notification);
};
