#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

class SystemNotificationCenter;
class TQBatteryDeviceController;

// Whether the notification centre's battery widget has content: while a
// battery other than the device's own is connected, or while the
// always-available preference says so. The first time it has content it is
// made visible, and it is never hidden again. Made once near the end of
// start-up; a registry singleton; main thread only.
class KSBatteryWidgetVisibilityController final : public Object {
public:
    // The battery widget: its bundle identifier also names its preference domain.
    static constexpr const char* kBatteryWidgetBundleIdentifier = "com.orvane.batterycenter.widget";
    static constexpr const char* kIconVisibilityKey = "KSIconVisibility";
    static constexpr const char* kAlwaysAvailableChangedNotification = "com.orvane.kestrine.KSBatteryWidgetAlwaysAvailable";
    static constexpr const char* kIconVisibilityChangedNotification =
        "com.orvane.kestrine.appIconVisibilityPreferencesChanged";

    // Over the device's batteries and system-wide notification centre.
    static std::shared_ptr<KSBatteryWidgetVisibilityController> create();

    // Observes the connected batteries and the preference; evaluates first
    // when one of them changes.
    KSBatteryWidgetVisibilityController(std::weak_ptr<TQBatteryDeviceController> batteries,
                                        std::weak_ptr<SystemNotificationCenter> systemCenter);
    ~KSBatteryWidgetVisibilityController() override;

private:
    friend class KSBatteryWidgetVisibilityControllerTestApi;

    void _connectedDevicesDidChange();
    bool _containsExternalBattery() const;
    bool _isAlwaysVisible() const;
    void _setHasContent(bool hasContent);
    bool _isVisible() const;
    void _setVisibleIfNecessary(bool visible);
    void _makeVisible();

    // The device's: either may go first at the end of a run.
    std::weak_ptr<TQBatteryDeviceController> _batteries;
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
    int _alwaysAvailableToken = 0;
};
