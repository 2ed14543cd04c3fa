#pragma once

#include "alerts/KSAlertManagerObserver.h"

#include "foundation/Object.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKHBClickGestureRecognizer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class KSHomeHardwareButtonActions;
class KSNotificationDestinationHomeButtonPressHandler;
class KSSystemGestureManager;
class RWSButtonDefinition;
class RWSHIDEvent;
class SWInvalidatable;
class SWSimpleAssertion;
class UserDefaultsObservation;

// Each home-button recognizer has a class of its own.
class KSHBInitialPressDownGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBInitialPressUpGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBSinglePressUpGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBAcceleratedSinglePressUpGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBLongPressGestureRecognizer final : public TKHBLongClickGestureRecognizer {
public:
    using TKHBLongClickGestureRecognizer::TKHBLongClickGestureRecognizer;
};
class KSHBDoublePressDownGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBDoublePressUpGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBTriplePressUpGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};
class KSHBDoubleTapUpGestureRecognizer final : public TKHBClickGestureRecognizer {
public:
    using TKHBClickGestureRecognizer::TKHBClickGestureRecognizer;
};

// The home button's recognizers and the system gesture manager they are
// registered with. A configuration that does not configure dependencies
// makes a button with no failure requirements on the screenshot chord, that
// never configures the event server and observes nothing.
class KSHomeHardwareButtonGestureRecognizerConfiguration : public Object {
public:
    // The main display's manager and the nine recognizers, with no target.
    KSHomeHardwareButtonGestureRecognizerConfiguration();
    virtual bool shouldConfigureDependencies() const { return true; }

    std::shared_ptr<KSSystemGestureManager> systemGestureManager;
    std::shared_ptr<KSHBInitialPressDownGestureRecognizer> initialButtonDownGestureRecognizer;
    std::shared_ptr<KSHBInitialPressUpGestureRecognizer> initialButtonUpGestureRecognizer;
    std::shared_ptr<KSHBSinglePressUpGestureRecognizer> singlePressUpGestureRecognizer;
    std::shared_ptr<KSHBAcceleratedSinglePressUpGestureRecognizer> acceleratedSinglePressUpGestureRecognizer;
    std::shared_ptr<KSHBLongPressGestureRecognizer> longPressGestureRecognizer;
    std::shared_ptr<KSHBDoublePressDownGestureRecognizer> doublePressDownGestureRecognizer;
    std::shared_ptr<KSHBDoublePressUpGestureRecognizer> doublePressUpGestureRecognizer;
    std::shared_ptr<KSHBTriplePressUpGestureRecognizer> triplePressUpGestureRecognizer;
    std::shared_ptr<KSHBDoubleTapUpGestureRecognizer> doubleTapUpGestureRecognizer;
};

// The home button: it tells the event server how to count the button's
// clicks (presses and taps per gesture, long-press and multiple-press times,
// from the hardware and accessibility settings and the long-press time the
// top alert asks for), registers its recognizers with the main display's
// system gesture manager (types 15-24), decides in the recognizer delegate
// whether each press may begin, and hands every recognized press to its
// actions. For senders that synthesize home key events without press counts
// it counts presses itself. One per process, made at start-up; main thread
// only. Decisions are logged in "Home".
class KSHomeHardwareButton final : public Object,
                                   public TKGestureRecognizerDelegate,
                                   public KSAlertManagerObserver {
public:
    // `screenshotGestureRecognizer` may be nullptr (no chord to wait for);
    // `configuration` nullptr: a new one.
    static std::shared_ptr<KSHomeHardwareButton> homeHardwareButton(
        const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
        std::shared_ptr<KSHomeHardwareButtonActions> actions,
        std::shared_ptr<KSHomeHardwareButtonGestureRecognizerConfiguration> configuration = nullptr);

    // Use homeHardwareButton.
    KSHomeHardwareButton(const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
                         std::shared_ptr<KSHomeHardwareButtonActions> actions,
                         std::shared_ptr<KSHomeHardwareButtonGestureRecognizerConfiguration> configuration);
    ~KSHomeHardwareButton() override;

    const std::shared_ptr<KSHomeHardwareButtonActions>& buttonActions() const { return _buttonActions; }
    const std::shared_ptr<KSHomeHardwareButtonGestureRecognizerConfiguration>& gestureRecognizerConfiguration() const {
        return _configuration;
    }
    // The definition applied last; nullptr before the first.
    const std::shared_ptr<RWSButtonDefinition>& buttonDefinition() const { return _buttonDefinition; }
    std::int64_t maximumPressCount() const { return _maximumPressCount; }
    std::int64_t maximumTapCount() const { return _maximumTapCount; }
    double longPressDurationOverride() const { return _longPressDurationOverride; }
    bool longPressDidOccur() const { return _longPressDidOccur; }

    bool isButtonDown() const;
    void performWhenMenuButtonIsUpUsingBlock(std::function<void()> block);
    void performAfterMenuButtonUpIsHandledUsingBlock(std::function<void()> block);
    void cancelLongPress();
    void setBannerDestination(const std::shared_ptr<KSNotificationDestinationHomeButtonPressHandler>& destination);
    void setNotificationCenterDestination(
        const std::shared_ptr<KSNotificationDestinationHomeButtonPressHandler>& destination);
    // Objects that are not invalidatable assertions are ignored.
    void addHintSuppressionAssertion(const std::shared_ptr<Object>& assertion);
    void removeHintSuppressionAssertion(const std::shared_ptr<Object>& assertion);
    bool isHintSuppressed() const { return !_hintSuppressionAssertions.empty(); }
    std::int64_t hapticType() const;
    void setHapticType(std::int64_t hapticType);
    // Seconds; 0: none. Reconfigures only on a change.
    void setLongPressDuration(double duration);
    // Counts the presses of a sender that sends home key events without
    // press counts; true when the event was taken here.
    bool emulateHomeButtonEventsIfNeeded(const std::shared_ptr<const RWSHIDEvent>& event);
    // The screenshot chord recognizer's action.
    void screenshotRecognizerDidRecognize(TKGestureRecognizer& recognizer);
    // KSAlertManagerObserver: the long-press time the new top alert asks
    // for (none without one) applies.
    void alertManagerDidChangeTopAlertFromAlertToAlert(const Manager& manager, const Alert& fromAlert,
                                                       const Alert& toAlert) override;

    // TKGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

private:
    void _createGestureRecognizers();
    void _startObservingReconfigurationTriggers();
    // Keeps the sensor looking for a finger (what a double tap of reachability
    // needs), or lets it stop; acts only on a change.
    void _setFingerDetectionEnabled(bool enabled);
    void _reconfigureGestureRecognizersForNewMaximumTapCount(std::int64_t newCount, std::int64_t oldCount);
    void _reconfigureGestureRecognizersForNewMaximumPressCount(std::int64_t newCount, std::int64_t oldCount);
    bool _processDoubleDownAndDoubleUpSimultaneously() const { return _maximumPressCount > 2; }

    void _initialButtonDown(TKGestureRecognizer& recognizer);
    void _initialButtonUp(TKGestureRecognizer& recognizer);
    void _normalSinglePressUp(TKGestureRecognizer& recognizer);
    void _acceleratedSinglePressUp(TKGestureRecognizer& recognizer);
    void _singlePressUp();
    void _longPress(TKGestureRecognizer& recognizer);
    void _doublePressDown(TKGestureRecognizer& recognizer);
    void _doublePressUp(TKGestureRecognizer& recognizer);
    void _triplePressUp(TKGestureRecognizer& recognizer);
    void _doubleTapUp(TKGestureRecognizer& recognizer);

    void _terminateHomeButtonEventAtCount(std::int64_t count);
    void _emulationTerminalCheck(std::uint64_t generation, std::uint64_t senderID, std::int64_t count);

    std::shared_ptr<SWSimpleAssertion> _fingerDetectEnabledAssertion;
    std::set<std::shared_ptr<SWInvalidatable>> _hintSuppressionAssertions;
    bool _longPressDidOccur = false;
    std::shared_ptr<KSHomeHardwareButtonActions> _buttonActions;
    std::shared_ptr<KSHomeHardwareButtonGestureRecognizerConfiguration> _configuration;
    std::weak_ptr<TKGestureRecognizer> _screenshotGestureRecognizer;
    std::int64_t _maximumPressCount = 0;
    std::int64_t _maximumTapCount = 0;
    double _longPressDurationOverride = 0;
    // Sender id to the press count it reached.
    std::optional<std::map<std::uint64_t, std::int64_t>> _emulatedPerSenderDownCount;
    std::shared_ptr<RWSButtonDefinition> _buttonDefinition;
    std::shared_ptr<UserDefaultsObservation> _hardwareDefaultsObservation;
    std::shared_ptr<UserDefaultsObservation> _reachabilityDefaultsObservation;

    friend class KSHomeHardwareButtonTestApi;

    // The event server configuration, again (after a change of its inputs).
    void _reconfigureHomeButton();
    // false with the reason when a double press may not be taken now.
    bool _isMenuDoublePressAllowed(std::string* reason) const;
    // Ends the press whose double press was refused as its second click came up.
    void _endRefusedDoublePress();
    bool _acceleratedSinglePressRecognizerShouldBegin() const;
};
