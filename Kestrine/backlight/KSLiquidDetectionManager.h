#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <memory>
#include <string_view>

// Posted in process when the liquid-detected state changes; no object.
inline constexpr std::string_view KSLiquidDetectionManagerStateDidChangeNotification =
    "KSLiquidDetectionManagerStateDidChange";

// Whether liquid has been found in the accessory port: follows the port's
// wet/dry reports, keeps the status bar's liquid item (32) current and tells
// the shell of each change. A tablet, or a device without the sensor, never
// detects anything. Made at start-up and kept; main thread only.
class SystemNotificationCenter;

class KSLiquidDetectionManager final : public Object, public SWDescriptionProviding {
public:
    static constexpr std::int32_t kStatusBarItem = 32;
    // The device's answer to this capability says whether it has the sensor.
    static constexpr std::string_view kCapability = "accessory-port-liquid-detection";

    // Over the device's system-wide notification centre, where the sensor's
    // state is published.
    static std::shared_ptr<KSLiquidDetectionManager> create();

    explicit KSLiquidDetectionManager(std::weak_ptr<SystemNotificationCenter> systemCenter);
    ~KSLiquidDetectionManager() override;

    bool isDetectionEnabled() const { return _detectionEnabled; }
    bool isAccessoryPortWet() const { return _accessoryPortWet; }
    bool isLiquidDetected() const { return _detectionEnabled && _accessoryPortWet; }

    // Whether the liquid-detected icon should show: false until the manager
    // exists (the question never makes it).
    static bool showStatusBarIcon();

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    void _start();
    void _finishInit();
    void _updateWetState();
    void _updateStatusBar() const;
    void _stateDidUpdate() const;

    // The device's: it may go first at the end of a run.
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
    // The wet/dry notification's token: -1 while registering, 0 without detection.
    int _wetToken = 0;
    bool _finishedInit = false;
    bool _detectionEnabled = false;
    bool _accessoryPortWet = false;
};
