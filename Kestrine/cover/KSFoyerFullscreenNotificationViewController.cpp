/*
 * Sorts the actions of one posted request into four slots (primary, secondary, silence, dismiss)
 * and lets each user input fire one of them. postNotificationRequest fills the slots, and
 * viewDidLoad later reads them, together with the request's content, to label the card, so the
 * post has to come first. Taps, the lock and volume notifications and handleEvent all end in
 * _handleActionWithName, which logs, passes the action to the dispatcher and takes the card down
 * if the action asks for it. An empty slot makes its input a logged no-op.
 */
#include "cover/KSFoyerFullscreenNotificationViewController.h"

#include "cover/KSFoyerNotificationDispatcher.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "toolkit/TKScreen.h"
#include "usernotifications/NCNotificationDispatcher.h"

KSFoyerFullscreenNotificationViewController::KSFoyerFullscreenNotificationViewController() {
    // The tokens go in the destructor, so the handlers never outlive the card.
    const auto center = NotificationCenter::defaultCenter();
    // The handler reads _primaryAction when the button is pressed, not now. A press before a
    // request is posted, or with a request that has no supplementary actions, finds it null and is
    // only logged.
    _lockButtonToken = center->addObserverForName(std::string(KSLockButtonPressedNotification), nullptr, nullptr,
                                                  [this](const Notification&) {
                                                      _logInput("lock button pressed");
                                                      _handleActionWithName(_primaryAction, "primary");
                                                  });
    _volumeToken = center->addObserverForName(std::string(KSVolumeChangedNotification), nullptr, nullptr,
                                              [this](const Notification&) {
                                                  _logInput("volume changed");
                                                  _handleActionWithName(_silenceAction, "silence");
                                              });
}

KSFoyerFullscreenNotificationViewController::~KSFoyerFullscreenNotificationViewController() {
    const auto center = NotificationCenter::defaultCenter();
    // The handlers capture a plain this, so an observer added in the constructor needs its own
    // token and its own removal here.
    center->removeObserver(_lockButtonToken);
    center->removeObserver(_volumeToken);
}

void KSFoyerFullscreenNotificationViewController::postNotificationRequest(const NCNotificationRequestRef& request) {
    // Both checks run before any field is written, so a refused post leaves the card as it was.
    KS_ASSERT(_request == nullptr, "Invalid condition not satisfying: _request == nil");
    KS_ASSERT(request != nullptr, "Invalid condition not satisfying: request != nil");
    NCLogDispatch().log("Destination %{public}@ presenting notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    _request = request;
    // Two supplementary actions at most; with none, the clear action stands
    // alone on the secondary button.
    const auto actions = request->supplementaryActionsForEnvironment(NCNotificationActionEnvironmentDefault);
    // With actions [A, B] the primary is A and the secondary B. With [A] alone the secondary stays
    // null and viewDidLoad sets no text for it. With an empty list both are null and the block
    // below puts the clear action on the secondary button.
    _primaryAction = actions.empty() ? nullptr : actions[0];
    _secondaryAction = actions.size() > 1 ? actions[1] : nullptr;
    if (!_primaryAction) {
        // Has an effect only when entry 0 is itself null and entry 1 is not: entry 1 then moves up
        // to primary. For an empty list it copies null over null.
        _primaryAction = _secondaryAction;
        _secondaryAction = request->clearAction();
    }
    // Bound to the volume notification, not to a button. If the request has no silence action, a
    // volume change is logged and nothing else happens.
    _silenceAction = request->silenceAction();
    // Used for the home button and for deactivation. When there are no supplementary actions, the
    // secondary button holds the clear action as well, so both routes do the same.
    _dismissAction = request->clearAction();
}

void KSFoyerFullscreenNotificationViewController::updateNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ does not support updating notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
}

// The request passed in serves only the log line and must not be null; it is not compared with
// _request. No action is performed and no significant user interaction is sent, since the user did
// nothing here.
void KSFoyerFullscreenNotificationViewController::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ withdrawing notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    dismiss();
}

void KSFoyerFullscreenNotificationViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    // The base class goes first, so the idle settings below replace whatever it chose for them.
    KSFoyerModalViewControllerBase::aggregateBehavior(behavior);
    behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Automatic);
    behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::UserAction);
    behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Warn);
}

// Also the gate in handleEvent: an event type added here will trigger the dismiss action there.
bool KSFoyerFullscreenNotificationViewController::wouldHandleButtonEvent(
    const std::shared_ptr<const KSFoyerEvent>& event) const {
    return event->type() == KSFoyerEventType::DidDeactivate || event->type() == KSFoyerEventType::HomeButton;
}

bool KSFoyerFullscreenNotificationViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // The base class gets the event first, and its handling ends the matter only for a consumable
    // event. One that cannot be consumed goes on to the check below even if the base class handled
    // it.
    if (KSFoyerModalViewControllerBase::handleEvent(event) && event->isConsumable()) {
        return true;
    }
    if (!wouldHandleButtonEvent(event)) {
        return false;
    }
    NCLogDispatch().log("Destination %{public}@ received %{public}@ event for notification %{public}@", className(),
                        std::string(KSFoyerEventTypeDescription(event->type())),
                        NCLogDigest(_request ? _request->notificationIdentifier() : std::string()));
    _handleActionWithName(_dismissAction, "dismiss");
    // The result depends on the event alone, not on whether a dismiss action existed or ran.
    return event->isConsumable();
}

KSFoyerViewControllerBase::ViewClass KSFoyerFullscreenNotificationViewController::viewClass() const {
    // The rectangle offered by the caller is ignored; the card is always created with the bounds
    // of the main screen.
    return [](const Rect&) {
        return std::make_shared<KSFoyerFullscreenNotificationView>(TKScreen::mainScreen()->bounds());
    };
}

void KSFoyerFullscreenNotificationViewController::viewDidLoad() {
    KS_ASSERT(_request != nullptr, "Invalid condition not satisfying: _request != nil");
    const auto card = modalView();
    card->setShowsStatusText(false);
    const auto& content = _request->content();
    // The first text that isn't empty wins, in the order message, title, subtitle. With message ""
    // and title "Alarm" the card shows "Alarm"; if all three are empty, the title text is empty
    // too.
    card->setTitleText(!content.message.empty() ? content.message
                                                : !content.title.empty() ? content.title : content.subtitle);
    if (_primaryAction) {
        card->setPrimaryActionButtonText(_primaryAction->title());
    }
    if (_secondaryAction) {
        card->setSecondaryActionButtonText(_secondaryAction->title());
    }
    // The base class runs last here, unlike in aggregateBehavior, so it finds the card's texts
    // already set.
    KSFoyerModalViewControllerBase::viewDidLoad();
}

void KSFoyerFullscreenNotificationViewController::handlePrimaryActionForView(KSFoyerModalView&) {
    _logInput("primary button tap");
    _handleActionWithName(_primaryAction, "primary");
}

void KSFoyerFullscreenNotificationViewController::handleSecondaryActionForView(KSFoyerModalView&) {
    _logInput("secondary button tap");
    _handleActionWithName(_secondaryAction, "secondary");
}

// The input text becomes part of the format string, while the class name and digest are arguments.
// Callers therefore pass fixed literals without percent signs.
void KSFoyerFullscreenNotificationViewController::_logInput(const std::string& input) const {
    NCLogDispatch().log("Destination %{public}@ received " + input + " event for notification %{public}@",
                        className(), NCLogDigest(_request ? _request->notificationIdentifier() : std::string()));
}

// The name is only for the log; the action alone decides what happens. Dispatch comes before
// dismissal, so the dispatcher is called while the card is still up.
void KSFoyerFullscreenNotificationViewController::_handleActionWithName(const NCNotificationActionRef& action,
                                                                        const std::string& name) {
    const std::string digest = NCLogDigest(_request ? _request->notificationIdentifier() : std::string());
    if (!action) {
        NCLogDispatch().log(
            "Destination %{public}@ skipping performing %{public}@ action for notification %{public}@ because it is nil",
            className(), name, digest);
        return;
    }
    NCLogDispatch().log("Destination %{public}@ performing %{public}@ action for notification %{public}@", className(),
                        name, digest);
    if (const auto dispatcher = this->dispatcher()) {
        dispatcher->destinationPerformActionForNotificationRequest(*this, action, _request, Value(), nullptr);
    }
    // Checked whether or not there was a dispatcher. An action that doesn't dismiss leaves the
    // card up, and its button can be used again.
    if (action->shouldDismissNotification()) {
        _dismissFromSignificantUserInteraction();
    }
}

// Used only after a performed action. It reports the user's interaction before dismissing, which a
// plain withdrawal does not do.
void KSFoyerFullscreenNotificationViewController::_dismissFromSignificantUserInteraction() {
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction));
    dismiss();
}
