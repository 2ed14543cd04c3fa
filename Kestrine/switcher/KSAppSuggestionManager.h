#pragma once

#include "legacylock/KSLockScreenSuggestionFeedback.h"

#include "pellis/PLSBestAppSuggestionManager.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class AGRConsumer;
class AGRPredictionResult;
class KSApplication;
class KSBestAppSuggestion;
class Notification;

// The one application the shell suggests at a time: an activity handed over
// from another of the owner's devices, or an application the device
// predicts. The two sources run only while something that can show a
// suggestion is on screen: both while the app switcher shows; on the lit lock
// screen the predictions as soon as the screen is on, the hand-overs once the
// owner has touched or pressed something. Every change of either source
// picks the winner again (a hand-over wins, unless it is only location based
// or a link and there is a prediction) and posts
// "KSSuggestedAppChangedNotification". Whoever shows the winner says whether
// the owner opened it, and the manager tells the source. A registry
// singleton; main thread only.
class KSAppSuggestionManager final : public Object,
                                     public PLSBestAppSuggestionManagerDelegate,
                                     public KSLockScreenSuggestionFeedback {
public:
    static constexpr std::string_view kSuggestedAppChangedNotification = "KSSuggestedAppChangedNotification";
    static constexpr std::string_view kNewSuggestedAppKey = "KSNewSuggestedAppKey";
    // The prediction categories the shell shows: applications and places.
    static constexpr std::uint64_t kSupportedAugurCenterCategories = 66;
    // Where a suggestion was opened or left; the values are those the feedback is given with.
    enum class Source : std::int64_t { Unspecified = -1, LockScreen = 0, AppSwitcher = 1 };

    static std::shared_ptr<KSAppSuggestionManager> create();

    KSAppSuggestionManager() = default;
    ~KSAppSuggestionManager() override;

    std::shared_ptr<const KSBestAppSuggestion> currentSuggestedApp() const { return _currentBestSuggestion; }
    // Calls `block` at once with the winner and its installed application (either may be none).
    void performWithCurrentSuggestedAppAndApplication(
        const std::function<void(const std::shared_ptr<const KSBestAppSuggestion>&, const std::shared_ptr<KSApplication>&)>&
            block) const;
    // The owner starts to open a handed-over activity: its payload is fetched.
    void startFetchingPayloadForAppSuggestion(const std::shared_ptr<const KSBestAppSuggestion>& suggestion);
    void
    noteActivatingForAppSuggestionFromSource(const std::shared_ptr<const KSBestAppSuggestion>& suggestion,
                                             Source source);
    void
    noteNotActivatingForAppSuggestionFromSource(const std::shared_ptr<const KSBestAppSuggestion>& suggestion,
                                                Source source);
    // The same, from the lock screen.
    void
    lockScreenIsActivatingSuggestion(const std::shared_ptr<const KSBestAppSuggestion>& suggestion) override {
        noteActivatingForAppSuggestionFromSource(suggestion, Source::LockScreen);
    }
    void lockScreenIsNotActivatingSuggestion(
        const std::shared_ptr<const KSBestAppSuggestion>& suggestion) override {
        noteNotActivatingForAppSuggestionFromSource(suggestion, Source::LockScreen);
    }

    bool isListeningForPellisSuggestion() const { return _isListeningForPellisSuggestion; }
    bool isListeningForAugurCenterSuggestion() const { return _isListeningForAugurCenterSuggestion; }
    bool isScreenOnDueToUserEvent() const { return _screenOnDueToUserEvent; }
    bool isScreenOnAndLookingForEvent() const { return _screenOnAndLookingForEvent; }
    const std::shared_ptr<PLSBestAppSuggestionManager>& pellisSuggestionManager() const {
        return _pellisSuggestionManager;
    }

    // The sources' deliveries, from any queue.
    void bestAppSuggestionChanged(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion) override;
    void augurCenterSuggestionChanged(std::shared_ptr<const AGRPredictionResult> result);
    // The shell finished launching: a locked screen counts as lit by the owner.
    void _handleInitialKestrineLaunch();

    bool isHandOverUIVisible() const { return _handOverUIVisible; }
    // A change is published through the event-observer registry; the same value again changes nothing.
    void setHandOverUIVisible(bool visible);

private:
    void _start();
    void _createSuggestionSources();
    void _listenForNotifications();
    void _evaluateSuggestionUpdates();
    void _screenDidUndim(const Notification& notification);
    void _screenDidDim();
    void _nextUserEventOccured();
    void _setPellisSuggestionUpdatesEnabledAugurCenterSuggestionUpdatesEnabled(bool pellis, bool augur);
    void _acceptPellisSuggestion(std::shared_ptr<const PLSBestAppSuggestion> suggestion);
    void _acceptAugurResult(std::shared_ptr<const AGRPredictionResult> result);
    void _calculateBestSuggestionAndNotifyListeners();

    std::shared_ptr<PLSBestAppSuggestionManager> _pellisSuggestionManager;
    std::shared_ptr<const PLSBestAppSuggestion> _pellisCurrentBestSuggestion;
    std::shared_ptr<AGRConsumer> _augurCenterSuggestionMonitor;
    std::shared_ptr<const AGRPredictionResult> _currentAugurBestSuggestion;
    std::shared_ptr<const KSBestAppSuggestion> _currentBestSuggestion;
    bool _isListeningForPellisSuggestion = false;
    bool _isListeningForAugurCenterSuggestion = false;
    bool _screenOnDueToUserEvent = false;
    bool _screenOnAndLookingForEvent = false;
    bool _lookingForUserEvent = false;
    bool _handOverUIVisible = false;
    std::shared_ptr<Object> _userEventToken;
};
