#pragma once

#include "welkin/WKDisplayLayoutMonitor.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"
#include "foundation/Date.h"

#include <memory>
#include <vector>

class WKSDisplayLayoutElement;
class AnalyticsCounters;

// Counts, for the analytics counters, how long the main display is used in
// each interface orientation (per application and per shell surface), how
// long the keyboard stays up in each orientation, and whether the user keeps
// rotation locked and in which orientation. Changes nothing on screen.
// Follows the layouts of the main display's shared monitor; main thread.
class KSOrientationTallydLogger final : public Object, public WKDisplayLayoutObserver {
public:
    static constexpr const char* kApplicationUsageKeyFormat = "com.orvane.kestrine.orientation.app.usageTime.{}.{}";
    static constexpr const char* kShellUsageKeyFormat = "com.orvane.kestrine.orientation.ks.usageTime.{}.{}";
    static constexpr const char* kKeyboardUsageKeyFormat = "com.orvane.kestrine.orientation.keyboard.usageTime.{}";
    static constexpr const char* kRotationLockEnabledKey = "com.orvane.kestrine.orientation.rotationLockEnabled";
    static constexpr const char* kRotationLockOrientationKey =
        "com.orvane.kestrine.orientation.rotationLockOrientation";

    // Made with the main workspace, over the device's analytics counters;
    // listens from then on.
    static std::shared_ptr<KSOrientationTallydLogger> create();

    explicit KSOrientationTallydLogger(std::weak_ptr<AnalyticsCounters> counters);
    ~KSOrientationTallydLogger() override;

    // Closes the period of what was showing when the orientation or the
    // elements change; any other display's layout changes nothing.
    void layoutMonitorDidUpdateDisplayLayout(const std::shared_ptr<WKDisplayLayoutMonitor>& monitor,
                                             const std::shared_ptr<const WKDisplayLayout>& layout) override;

    TKInterfaceOrientation currentOrientation() const { return _currentOrientation; }
    bool isKeyboardOnScreen() const { return _keyboardOnScreen; }

    // The seconds since `start` by the counters' buckets (1, 15, 30, 60, 300,
    // 600, 1800, 3600): the largest bucket not above them, never less than 1.
    static double bucketedElapsedTime(TimeInterval elapsed);

private:
    void _startObserving();
    void _startPeriod(const WKDisplayLayout* layout);
    void _keyboardDidShow();
    void _keyboardWillHide();
    void _saveOrientationLockTallydValues();

    // The device's: they may go first at the end of a run.
    std::weak_ptr<AnalyticsCounters> _counters;
    std::shared_ptr<WKDisplayLayoutMonitor> _layoutMonitor;
    TKInterfaceOrientation _currentOrientation = TKInterfaceOrientation::Portrait;
    TimeInterval _currentOrientationStartTime = 0;
    std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> _currentElements;
    bool _keyboardOnScreen = false;
    TimeInterval _keyboardOnScreenStartTime = 0;
};
