#pragma once

#include "hardware/KSHomeButtonHomeScreen.h"
#include "hardware/KSNotificationDestinationHomeButtonPressHandler.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKAccessibilitySettings;
class KSHardwareButtonService;

// Blocks that wait for the button to come up: while the button is down they
// queue, otherwise they run at once. A drain runs the queued blocks in order
// and then, up to 8 times more, those queued while it ran; deeper ones stay
// queued for the next drain. Main thread only.
class KSHardwareButtonActionList final : public Object {
public:
    static constexpr std::int64_t kMaximumReentrantPerforms = 8;

    void scheduleButtonUpActionBlock(std::function<void()> block);
    void performQueuedButtonUpActions();

    bool isButtonDown() const { return _buttonDown; }
    void setButtonDown(bool down) { _buttonDown = down; }
    bool hasQueuedActions() const { return _hasActionBlocks; }

private:
    std::int64_t _performQueueNestCount = 0;
    bool _buttonDown = false;
    bool _hasActionBlocks = false;
    std::vector<std::function<void()>> _actionBlocks;
};

// What a recognized home press does. Each operation walks its handlers in a
// fixed order and stops at the first that takes the press: a press goes
// home, dismisses what covers the home screen, wakes and unlocks the device,
// opens the app switcher on a double press, runs the accessibility shortcut
// on a triple press and brings up the assistant or voice control on a long
// press. Each press-down and press-up is offered to the UI plug-ins, and
// while the button is down the assistant is readied for the hold. Every decision
// is logged in "Home" as "<operation> result: <decision>". One per home
// button; main thread only.
class KSHomeHardwareButtonActions : public Object {
public:
    static constexpr const char* kPushesKey = "com.orvane.homebutton.pushes";
    static constexpr const char* kHoldsKey = "com.orvane.homebutton.holds";
    static constexpr const char* kDoubleTapsKey = "com.orvane.homebutton.doubleTaps";
    static constexpr const char* kHoldDurationKey = "com.orvane.homebutton.holdDuration";
    static constexpr const char* kHandleMenuButtonEventName = "HandleMenuButton";

    // Follows the accessibility single-application mode of `accessibility`
    // (the device's settings) from now on; the presses the home screen takes
    // go to `homeScreen` (not nullptr).
    KSHomeHardwareButtonActions(std::weak_ptr<TKAccessibilitySettings> accessibility,
                                std::unique_ptr<KSHomeButtonHomeScreen> homeScreen);
    ~KSHomeHardwareButtonActions() override;

    bool isButtonDown() const { return _buttonDown; }
    void setButtonDown(bool down);
    double currentLongPressDuration() const { return _currentLongPressDuration; }
    void setCurrentLongPressDuration(double duration) { _currentLongPressDuration = duration; }
    void setBannerDestination(const std::shared_ptr<KSNotificationDestinationHomeButtonPressHandler>& destination) {
        _bannerDestination = destination;
    }
    void setNotificationCenterDestination(
        const std::shared_ptr<KSNotificationDestinationHomeButtonPressHandler>& destination) {
        _notificationCenterDestination = destination;
    }
    bool dontUnlockOnButtonUp() const { return _dontUnlockOnButtonUp; }

    void performInitialButtonDownActions();
    void performInitialButtonUpActions() {}
    void performSinglePressUpActions();
    void performLongPressActions();
    void performDoublePressDownActions();
    void performTriplePressUpActions();
    void performDoubleTapUpActions();
    void performLongPressCancelledActions();
    void performFinalButtonUpActions();
    void performWhenMenuButtonIsUpUsingBlock(std::function<void()> block);
    void performAfterMenuButtonUpIsHandledUsingBlock(std::function<void()> block);

private:
    bool _shouldIgnorePressesDueToProxOrIdle(std::string& reason) const;
    bool _performButtonPreflightActions(const char* operation);
    void _unlockWithHomeButton(bool turnOnScreenFirst, bool startFadeIn);
    void _logMenuButtonHoldTime();
    // Readies the assistant for a hold that ends after `interval`, and takes that back.
    void _preheatPluginForPresentationAfterInterval(double interval);
    void _cancelPreheatingOfPlugin();

    // A press the single-application mode swallows, after offering it to the
    // consumers at its priority through `consume`; true when it did.
    bool _swallowForOnefold(const char* operation, bool (KSHardwareButtonService::*consume)(std::int64_t));

    bool _screenWasDimOnMenuDown = false;
    bool _dontUnlockOnButtonUp = false;
    // The device's: they may go first at the end of a run.
    std::weak_ptr<TKAccessibilitySettings> _accessibility;
    bool _isOnefoldActive = false;
    std::vector<std::shared_ptr<Object>> _notificationTokens;
    std::shared_ptr<KSHardwareButtonActionList> _buttonUpActions;
    std::shared_ptr<KSHardwareButtonActionList> _buttonUpPostActions;
    // Media time of the press-down; nothing between presses.
    std::optional<double> _menuButtonHoldStartTime;
    Date _menuButtonHoldStartAbsoluteTime;
    bool _buttonDown = false;
    double _currentLongPressDuration = 0;
    std::weak_ptr<KSNotificationDestinationHomeButtonPressHandler> _bannerDestination;
    std::weak_ptr<KSNotificationDestinationHomeButtonPressHandler> _notificationCenterDestination;
    // The shell's, made before the home button and dropped after it.
    KSHardwareButtonService& _hardwareButtonService;
    const std::unique_ptr<KSHomeButtonHomeScreen> _homeScreen;
};
