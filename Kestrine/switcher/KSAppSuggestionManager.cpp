/*
 * Chooses the one application to suggest on the lock screen and in the switcher, from two sources:
 * activities handed over from other devices and predictions made on this one. Notifications about
 * the switcher, the lock and the backlight decide which source listens. What the sources deliver
 * is moved to the main queue, filtered and stored per source, and each accepted change
 * recalculates the best suggestion and posts it. Callers later report whether the suggestion was
 * used, and the report goes back to the source it came from. The state has no lock and is meant
 * for the main thread.
 */
#include "switcher/KSAppSuggestionManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSEventObserverRegistry.h"
#include "lock/KSLockScreenManager.h"
#include "switcher/KSAppSuggestions.h"
#include "switcher/KSMainSwitcherViewController.h"

#include "augur/AGRPrediction.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSSEventObserver.h"
#include "rearward/RWSUserEventTimer.h"
#include "telephony/RadlCallCenter.h"

#include <algorithm>

namespace {

// The consumer type of the shell's watcher of predictions.
constexpr std::int64_t kAugurConsumerType = 1;
// The trace point of a payload fetch.
constexpr std::uint32_t kPayloadFetchTracePoint = 730075040;
// The hand-over interaction types of a launch, by source.
constexpr std::uint64_t kInteractionUnspecified = 0;
constexpr std::uint64_t kInteractionLockScreen = 0x20000000;
constexpr std::uint64_t kInteractionAppSwitcher = 0x20000001;

// The backlight changes that the owner makes.
bool isUserBacklightSource(std::int64_t source) {
    // A source outside this list is not ignored: _screenDidUndim then waits for a user event
    // before it treats the screen as turned on by the owner.
    static constexpr std::int64_t kUserSources[] = {2, 3, 4, 5, 6, 7, 9, 20};
    return std::ranges::find(kUserSources, source) != std::end(kUserSources);
}

// Answers false while there is no application controller or restriction controller, so nothing
// counts as restricted until both exist.
bool isRestricted(const std::string& bundleIdentifier) {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto& restrictions = applications ? applications->restrictionController() : nullptr;
    return restrictions && restrictions->isApplicationIdentifierRestricted(bundleIdentifier);
}

// Here the default is the other way round: a missing icon controller, model or icon gives false,
// so predictions are turned away until the home screen has its icons.
bool hasVisibleApplicationIcon(const std::string& bundleIdentifier) {
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto& model = controller ? controller->model() : nullptr;
    const auto icon = model ? model->applicationIconForBundleIdentifier(bundleIdentifier) : nullptr;
    return icon && model->isIconVisible(icon.get());
}

// Null when the result has nothing in the supported categories. Callers have to check before they
// use the item.
std::shared_ptr<const AGRItem> firstItem(const AGRPredictionResult& result) {
    const auto items = result.resultForCategory(KSAppSuggestionManager::kSupportedAugurCenterCategories);
    return items.empty() ? nullptr : items.front();
}

Value launchSourceMetadata(KSAppSuggestionManager::Source source) {
    Value metadata{Value::Dictionary{}};
    // Shifts the source by one and multiplies by four: a source with the underlying value 1 is
    // reported as (1 + 1) * 4 = 8.
    metadata.set(std::string(AGRFeedbackLaunchSourceKey), (static_cast<std::int64_t>(source) + 1) * 4);
    return metadata;
}

} // namespace

std::shared_ptr<KSAppSuggestionManager> KSAppSuggestionManager::create() {
    KS_ASSERT_MAIN_THREAD();
    // Construction and start are separate steps because _start() takes shared pointers to the
    // manager, which do not exist until make_shared has returned.
    auto manager = std::make_shared<KSAppSuggestionManager>();
    manager->_start();
    return manager;
}

std::shared_ptr<KSAppSuggestionManager> KSSwitcherServices::appSuggestionManager() {
    return _made(_appSuggestionManager, &KSAppSuggestionManager::create);
}

std::shared_ptr<KSLockScreenSuggestionFeedback> KSSwitcherServices::lockScreenSuggestionFeedback() {
    // Goes through the accessor above, so the feedback interface and the manager are one object
    // and not two with separate state.
    return appSuggestionManager();
}

KSAppSuggestionManager::~KSAppSuggestionManager() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // This observer was added by block and is known by its token, not by the manager's address, so
    // it needs a removal of its own.
    if (_userEventToken)
        NotificationCenter::defaultCenter()->removeObserver(_userEventToken);
}

void KSAppSuggestionManager::_start() {
    // The sources come first: a notification leads to
    // _setPellisSuggestionUpdatesEnabledAugurCenterSuggestionUpdatesEnabled, which uses both of
    // them without a null check.
    _createSuggestionSources();
    _listenForNotifications();
}

void KSAppSuggestionManager::_createSuggestionSources() {
    _pellisSuggestionManager = std::make_shared<PLSBestAppSuggestionManager>();
    _pellisSuggestionManager->setDelegate(
        std::static_pointer_cast<PLSBestAppSuggestionManagerDelegate>(sharedFromThis<KSAppSuggestionManager>()));
    _augurCenterSuggestionMonitor =
        std::make_shared<AGRConsumer>(kSupportedAugurCenterCategories, kAugurConsumerType);
}

void KSAppSuggestionManager::_listenForNotifications() {
    const auto center = NotificationCenter::defaultCenter();
    // The handlers hold weak pointers only. Strong ones would let the notification center keep the
    // manager alive, and its destructor would not run.
    const std::weak_ptr<Object> self = sharedFromThis<Object>();
    const std::weak_ptr<KSAppSuggestionManager> weakSelf = sharedFromThis<KSAppSuggestionManager>();
    const auto evaluate = [weakSelf](const Notification&) {
        if (const auto manager = weakSelf.lock())
            manager->_evaluateSuggestionUpdates();
    };
    // These three carry nothing that is used. They only prompt a fresh evaluation, which reads the
    // current state from the switcher and the lock screen.
    for (const std::string_view name :
         {KSUIAppSwitcherRevealedNotification, KSUIAppSwitcherObscuredNotification, KSDeviceLockStateChangedNotification}) {
        center->addObserver(self, std::string(name), nullptr, evaluate);
    }
    center->addObserver(self, std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto manager = weakSelf.lock())
                                manager->_screenDidUndim(notification);
                        });
    center->addObserver(self, std::string(KSBacklightFadeFinishedNotification), nullptr, [weakSelf](const Notification&) {
        if (const auto manager = weakSelf.lock())
            manager->_screenDidDim();
    });
}

// --- Which sources run

void KSAppSuggestionManager::_evaluateSuggestionUpdates() {
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    const bool switcher = ui && ui->isAppSwitcherShowing();
    const auto lock = KSShellServices::current().lock().lockScreenManagerIfExists();
    const bool locked = lock && lock->isUILocked();
    // Handed-over activities need the switcher, or a locked screen that the owner turned on.
    // Predictions also run while a locked screen is lit for another reason and a user event is
    // awaited. So locked and waiting gives false and true, locked and turned on by the owner gives
    // true and true, and unlocked without the switcher gives false and false.
    const bool pellis = switcher || (locked && _screenOnDueToUserEvent);
    const bool augur = pellis || (locked && (_screenOnDueToUserEvent || _screenOnAndLookingForEvent));
    _setPellisSuggestionUpdatesEnabledAugurCenterSuggestionUpdatesEnabled(pellis, augur);
}

void KSAppSuggestionManager::_screenDidUndim(const Notification& notification) {
    const Value& userInfo = notification.userInfo();
    // Without a readable source the notification changes neither flag and no evaluation follows.
    const auto source = userInfo.isDictionary() ? userInfo[KSBacklightChangeSourceKey].asInteger() : std::nullopt;
    if (!source)
        return;
    if (isUserBacklightSource(*source)) {
        _screenOnDueToUserEvent = true;
    } else {
        _screenOnAndLookingForEvent = true;
        // The screen can light up again before the awaited event has come. The check keeps one
        // observer registered instead of adding another each time.
        if (!_userEventToken) {
            const std::weak_ptr<KSAppSuggestionManager> weakSelf = sharedFromThis<KSAppSuggestionManager>();
            _userEventToken = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(KSUserEventOccurredNotification), nullptr, nullptr, [weakSelf](const Notification&) {
                    if (const auto manager = weakSelf.lock())
                        manager->_nextUserEventOccured();
                });
        }
        // Asked for after the observer is in place, so the event cannot be announced before anyone
        // listens.
        RWSUserEventTimer::sharedInstance()->notifyOnNextUserEvent();
    }
    _evaluateSuggestionUpdates();
}

void KSAppSuggestionManager::_nextUserEventOccured() {
    // The observer serves for a single event. It is registered again when the screen next lights
    // up without the owner.
    if (_userEventToken) {
        NotificationCenter::defaultCenter()->removeObserver(_userEventToken);
        _userEventToken = nullptr;
    }
    // Dimming clears this flag but leaves the observer registered, so an event can still arrive
    // after the wait has ended. It then changes nothing.
    if (!_screenOnAndLookingForEvent)
        return;
    _screenOnAndLookingForEvent = false;
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    // The event counts as the owner's only if the screen is still on. The wait is over in either
    // case, so with the screen off both flags end up false.
    _screenOnDueToUserEvent = backlight && backlight->screenIsOn();
    _evaluateSuggestionUpdates();
}

void KSAppSuggestionManager::_screenDidDim() {
    // With both flags down, a locked device without the switcher showing stops both sources in the
    // evaluation below.
    _screenOnDueToUserEvent = false;
    _screenOnAndLookingForEvent = false;
    _evaluateSuggestionUpdates();
}

void KSAppSuggestionManager::_handleInitialKestrineLaunch() {
    const auto lock = KSShellServices::current().lock().lockScreenManagerIfExists();
    // At launch no undim notification has set the flags. A locked UI is taken as a screen turned
    // on by the owner, which starts both sources; an unlocked one is left to the later
    // notifications.
    if (!lock || !lock->isUILocked())
        return;
    _screenOnDueToUserEvent = true;
    _evaluateSuggestionUpdates();
}

void KSAppSuggestionManager::_setPellisSuggestionUpdatesEnabledAugurCenterSuggestionUpdatesEnabled(bool pellis,
                                                                                                   bool augur) {
    // Read before the sources are switched, to be compared with the state afterwards. Calls that
    // change nothing fall through all the branches, so repeated evaluations are cheap.
    const bool ranBefore = _isListeningForPellisSuggestion || _isListeningForAugurCenterSuggestion;
    bool changed = false;
    if (pellis && !_isListeningForPellisSuggestion) {
        _pellisSuggestionManager->startListeningForBestAppSuggestions();
        _isListeningForPellisSuggestion = true;
    } else if (!pellis && _isListeningForPellisSuggestion) {
        _pellisSuggestionManager->stopListeningForBestAppSuggestions();
        _isListeningForPellisSuggestion = false;
        // A stored suggestion does not outlive its source's listening, or it would still be
        // offered the next time. Only stopping sets the changed flag: starting has nothing new to
        // show until the source delivers.
        _pellisCurrentBestSuggestion = nullptr;
        changed = true;
    }
    if (augur && !_isListeningForAugurCenterSuggestion) {
        const std::weak_ptr<KSAppSuggestionManager> weakSelf = sharedFromThis<KSAppSuggestionManager>();
        // One prediction is enough, as only the first item of a result is used.
        _augurCenterSuggestionMonitor->startMonitoringForPredictionsWithLimitHandler(
            1, [weakSelf](std::shared_ptr<const AGRPredictionResult> result) {
                if (const auto manager = weakSelf.lock())
                    manager->augurCenterSuggestionChanged(std::move(result));
            });
        _isListeningForAugurCenterSuggestion = true;
    } else if (!augur && _isListeningForAugurCenterSuggestion) {
        _augurCenterSuggestionMonitor->stopMonitoringForPredictions();
        _isListeningForAugurCenterSuggestion = false;
        _currentAugurBestSuggestion = nullptr;
        changed = true;
    }
    const bool runsNow = _isListeningForPellisSuggestion || _isListeningForAugurCenterSuggestion;
    // Visibility follows the two sources taken together. Going from both to predictions alone
    // posts nothing; only the first start and the last stop do.
    if (!ranBefore && runsNow) {
        setHandOverUIVisible(true);
    } else if (ranBefore && !runsNow) {
        setHandOverUIVisible(false);
    }
    // Done once at the end, so stopping both sources posts a single change and listeners do not
    // see a suggestion from the half-stopped state.
    if (changed)
        _calculateBestSuggestionAndNotifyListeners();
}

void KSAppSuggestionManager::setHandOverUIVisible(bool visible) {
    // Observers get an event on a real change only, not on each call.
    if (visible == _handOverUIVisible) {
        return;
    }
    _handOverUIVisible = visible;
    const auto registry = KSShellServices::current().lock().eventObserverRegistry();
    // The state is set before the event is posted, so an observer that reads it in response finds
    // the new value.
    registry->setValueForState(visible, KSSEventObserverStatePellisUIIsVisible);
    registry->postEventToInterestedObservers(visible ? KSSEventObserverEventPellisUIBecameVisible
                                                     : KSSEventObserverEventPellisUIWasObscured);
}

// --- New input

void KSAppSuggestionManager::bestAppSuggestionChanged(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion) {
    const std::weak_ptr<KSAppSuggestionManager> weakSelf = sharedFromThis<KSAppSuggestionManager>();
    // The delivery is handled in a later turn of the main queue, whichever thread it came on. The
    // block keeps the suggestion alive but not the manager, which may be gone by then.
    DispatchQueue::main()->async([weakSelf, suggestion] {
        if (const auto manager = weakSelf.lock())
            manager->_acceptPellisSuggestion(suggestion);
    });
}

void KSAppSuggestionManager::_acceptPellisSuggestion(std::shared_ptr<const PLSBestAppSuggestion> suggestion) {
    // A refused suggestion returns before the assignment, so the one stored earlier stays in
    // place. Null passes both checks and clears it, which is how the source withdraws a
    // suggestion.
    if (suggestion && isRestricted(suggestion->bundleIdentifier())) {
        KSLogCommon().info("Ignoring a handed-over activity of a restricted application: %@",
                           suggestion->bundleIdentifier());
        return;
    }
    if (suggestion && RadlCallCenter::isCallHandoffActivityType(suggestion->activityType()) &&
        !RadlCallCenter::sharedInstance()->showsCallHandoffs()) {
        KSLogCommon().info("Ignoring a handed-over call: the telephony service does not offer them");
        return;
    }
    _pellisCurrentBestSuggestion = std::move(suggestion);
    _calculateBestSuggestionAndNotifyListeners();
}

void KSAppSuggestionManager::augurCenterSuggestionChanged(std::shared_ptr<const AGRPredictionResult> result) {
    const std::weak_ptr<KSAppSuggestionManager> weakSelf = sharedFromThis<KSAppSuggestionManager>();
    // Same hand-over to the main queue as for the other source, with the result moved into the
    // block.
    DispatchQueue::main()->async([weakSelf, result = std::move(result)] {
        if (const auto manager = weakSelf.lock())
            manager->_acceptAugurResult(result);
    });
}

void KSAppSuggestionManager::_acceptAugurResult(std::shared_ptr<const AGRPredictionResult> result) {
    if (result) {
        const auto item = firstItem(*result);
        const std::string bundleIdentifier = item ? item->bundleIdentifier() : std::string();
        // The missing item is tested first, as the identifier is empty then. As with handed-over
        // activities, a refused result leaves the earlier one standing, while a null result skips
        // these checks and clears it.
        if (!item || isRestricted(bundleIdentifier) || !hasVisibleApplicationIcon(bundleIdentifier)) {
            KSLogCommon().info("Ignoring a prediction of an application without a visible icon or restricted: %@",
                               bundleIdentifier);
            return;
        }
    }
    _currentAugurBestSuggestion = std::move(result);
    _calculateBestSuggestionAndNotifyListeners();
}

void KSAppSuggestionManager::_calculateBestSuggestionAndNotifyListeners() {
    _currentBestSuggestion = nullptr;
    const auto& pellis = _pellisCurrentBestSuggestion;
    const bool pellisIsLocal = pellis && (pellis->type() == PLSBestAppSuggestion::kTypeLocationBased ||
                                          pellis->type() == PLSBestAppSuggestion::kTypeOpenURL);
    // A handed-over activity wins unless it is location based or opens a URL; those two types give
    // way to a prediction. With a location-based activity and a prediction the prediction is
    // chosen, with that activity alone the activity is, and with any other type the prediction is
    // not looked at.
    if (pellis && (!pellisIsLocal || !_currentAugurBestSuggestion)) {
        _currentBestSuggestion = std::make_shared<KSJXBestAppSuggestion>(pellis);
    } else if (const auto& result = _currentAugurBestSuggestion) {
        const auto item = firstItem(*result);
        // The location case has to be tried first, since a location item is also an item and would
        // be taken by the general branch.
        if (const auto location = std::dynamic_pointer_cast<const AGRLocationItem>(item)) {
            _currentBestSuggestion = std::make_shared<KSAugurLocationAppSuggestion>(location, result);
        } else if (item) {
            _currentBestSuggestion = std::make_shared<KSAugurAppSuggestion>(item, result);
        }
    }
    // Stays null when there is no suggestion, and the notification is still posted, so listeners
    // learn that the last one is gone. It is also posted when the outcome is the same as before.
    Value userInfo;
    if (_currentBestSuggestion) {
        userInfo = Value{Value::Dictionary{}};
        userInfo.set(std::string(kNewSuggestedAppKey),
                     Value(std::const_pointer_cast<KSBestAppSuggestion>(_currentBestSuggestion)));
    }
    NotificationCenter::defaultCenter()->post(std::string(kSuggestedAppChangedNotification), nullptr, userInfo);
}

// --- What became of it

void KSAppSuggestionManager::performWithCurrentSuggestedAppAndApplication(
    const std::function<void(const std::shared_ptr<const KSBestAppSuggestion>&, const std::shared_ptr<KSApplication>&)>&
        block) const {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = _currentBestSuggestion && applications
                                 ? applications->applicationWithBundleIdentifier(_currentBestSuggestion->bundleIdentifier())
                                 : nullptr;
    // The block is called in every case and before this method returns. Either argument can be
    // null: both without a suggestion, the application alone when it cannot be looked up.
    block(_currentBestSuggestion, application);
}

void KSAppSuggestionManager::startFetchingPayloadForAppSuggestion(
    const std::shared_ptr<const KSBestAppSuggestion>& suggestion) {
    // Predictions are made on this device and have no payload to fetch, so they and a null
    // suggestion end here.
    const auto handedOver = std::dynamic_pointer_cast<const KSJXBestAppSuggestion>(suggestion);
    if (!handedOver)
        return;
    // The block holds the source itself and not this manager, so the fetch can finish even if the
    // manager is released meanwhile.
    const auto manager = _pellisSuggestionManager;
    DispatchQueue::global()->async([manager, handedOver] {
        KSTracePoint(kPayloadFetchTracePoint);
        manager->queueFetchOfPayloadForBestAppSuggestion(handedOver->appSuggestion());
    });
}

void KSAppSuggestionManager::noteActivatingForAppSuggestionFromSource(
    const std::shared_ptr<const KSBestAppSuggestion>& suggestion, Source source) {
    // An unspecified source is logged but still reported below, with the unspecified interaction
    // or with metadata computed from that value.
    if (source == Source::Unspecified) {
        KSLogCommon().error("we're activating an app for pellis that didn't come from a source we know about");
    }
    // The wrapper's type tells which source made the suggestion and so who gets the feedback. Null
    // matches neither type and nothing is reported.
    if (const auto handedOver = std::dynamic_pointer_cast<const KSJXBestAppSuggestion>(suggestion)) {
        const std::uint64_t interaction = source == Source::LockScreen    ? kInteractionLockScreen
                                          : source == Source::AppSwitcher ? kInteractionAppSwitcher
                                                                          : kInteractionUnspecified;
        _pellisSuggestionManager->bestAppSuggestionWasLaunchedWithInteractionType(handedOver->appSuggestion(),
                                                                                 interaction);
    } else if (const auto predicted = std::dynamic_pointer_cast<const KSAugurAppSuggestion>(suggestion)) {
        AGRFeedbackProvider::sharedInstance()->userEngagedItemOfResultWithMetadata(
            predicted->appSuggestion(), predicted->result(), launchSourceMetadata(source));
    }
}

void KSAppSuggestionManager::noteNotActivatingForAppSuggestionFromSource(
    const std::shared_ptr<const KSBestAppSuggestion>& suggestion, Source source) {
    // The counterpart for a launch that did not happen. For a handed-over activity the
    // cancellation carries no interaction type, so the source matters only for predictions.
    if (const auto handedOver = std::dynamic_pointer_cast<const KSJXBestAppSuggestion>(suggestion)) {
        _pellisSuggestionManager->bestAppSuggestionLaunchWasCancelled(handedOver->appSuggestion());
    } else if (const auto predicted = std::dynamic_pointer_cast<const KSAugurAppSuggestion>(suggestion)) {
        AGRFeedbackProvider::sharedInstance()->userAbandonedResultWithMetadata(predicted->result(),
                                                                               launchSourceMetadata(source));
    }
}
