/*
 * Takes incoming class-0 messages from the telephony center, holds them while an in-call alert is
 * up, and turns each into an alert with a tone. A message goes through _messageHandler into the
 * _pending list, and _flush empties that list into alerts. _flush runs when a message arrives,
 * when the in-call state changes, and by force once the longest wait is over. Each alert keeps a
 * weak link back to the messages object, so that taking the alert down can stop the tone.
 */
#include "telephony/KSSMSClass0Alert.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSSMSClass0AboutViewController.h"
#include "telephony/KSSMSClass0AlertView.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "audio/TonesAndVibrationsService.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SystemNotificationCenter.h"
#include "telephony/RadlTelephonyServer.h"

#include <vector>

namespace {

constexpr std::string_view kInCallAlertStateNotification = "MediaInCallAlertStateChangeNotification";

} // namespace

KSSMSClass0Alert::KSSMSClass0Alert(const std::string& string, std::weak_ptr<KSSMSClass0Messages> messages)
    : _messages(std::move(messages)) {
    // The card reads the text back under this same key in alertDisplayWillBecomeVisible, so the
    // two spellings must stay equal.
    setObjectForKey(Value(string), "KSSMSClass0String");
    setObjectForKey(Value(false), "KSUSSDAllowsResponse");
    setObjectForKey(Value(false), "KSUSSDAlertSentResponse");
    _markReceivedString();
}

// A factory rather than a plain constructor, because the observer needs a weak pointer to an
// object already owned by a shared_ptr. Without a cellular radio nothing is observed, yet the
// object is still returned and alertWithStringAddress still works on it.
std::shared_ptr<KSSMSClass0Messages> KSSMSClass0Messages::create() {
    auto messages = std::make_shared<KSSMSClass0Messages>(Key{});
    if (KSShellServices::current().telephony().telephonyManager()->containsCellularRadio()) {
        const std::weak_ptr<KSSMSClass0Messages> weakMessages = messages;
        const auto telephony = KSTelephonyManager::defaultTelephonyCenter();
        messages->_telephonyCenter = telephony;
        messages->_observer =
            telephony->addObserverForName(std::string(Radl::Class0Message), nullptr, nullptr,
                                          [weakMessages](const Notification& notification) {
                                              // The center keeps this block, so it holds the
                                              // object weakly; a strong pointer would keep the
                                              // object alive and its destructor, which removes the
                                              // observer, would not run.
                                              if (const auto self = weakMessages.lock()) {
                                                  self->_messageHandler(notification.userInfo());
                                              }
                                          });
    }
    return messages;
}

KSSMSClass0Messages::~KSSMSClass0Messages() {
    if (const auto telephony = _telephonyCenter.lock(); telephony && _observer) {
        telephony->removeObserver(_observer);
    }
    // A negative token means no message has come in yet and nothing was registered.
    if (_inCallStateToken >= 0) {
        // Asks for the center only if it exists, so that teardown does not create one just to
        // cancel a token.
        if (const auto system = SystemNotificationCenter::sharedInstanceIfExists()) {
            system->cancel(_inCallStateToken);
        }
    }
}

// Builds the same dictionary that a network notification carries and hands it to the same handler,
// so both routes share the waiting, the sender line and the tone. Both strings must be non-empty.
void KSSMSClass0Messages::alertWithStringAddress(const std::string& string, const std::string& address) {
    KS_ASSERT(!string.empty(), "Invalid parameter not satisfying: string");
    KS_ASSERT(!address.empty(), "Invalid parameter not satisfying: address");
    _messageHandler(Value{{std::string(Radl::KeyMessageText), Value(string)},
                          {std::string(Radl::KeyMessageAddress), Value(address)}});
}

// Dropping the player after stopping it makes a second call do nothing. There is one player for
// all messages, so this ends whichever tone started last.
void KSSMSClass0Messages::stopTone() {
    if (_tonePlayer) {
        _tonePlayer->stop();
        _tonePlayer.reset();
    }
}

void KSSMSClass0Messages::playMessageReceived() {
    if (_tonePlayer) {
        _tonePlayer->stop();
    }
    // The text-message tone (alert type 2).
    const auto tone = TonesAndVibrationsService::sharedInstance()->currentToneIdentifierForAlertType(2);
    // With no tone identifier the player becomes null, which also releases the one just stopped,
    // and the message arrives silently.
    _tonePlayer = tone ? ToneAlert::alertWithConfiguration(Value{{"toneIdentifier", Value(*tone)}}) : nullptr;
    if (_tonePlayer) {
        _tonePlayer->playWithCompletionHandler(nullptr);
    }
}

void KSSMSClass0Messages::_messageHandler(const Value& userInfo) {
    KS_ASSERT_MAIN_THREAD();
    const std::weak_ptr<KSSMSClass0Messages> weakSelf = sharedFromThis<KSSMSClass0Messages>();
    // The in-call state is watched from the first message on, and the token check keeps it to one
    // registration however many messages follow.
    if (_inCallStateToken < 0) {
        _inCallStateToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
            std::string(kInCallAlertStateNotification), DispatchQueue::main(), [weakSelf](int) {
                if (const auto self = weakSelf.lock()) {
                    self->_flush(false);
                }
            });
    }
    const std::string message = userInfo[Radl::KeyMessageText].stringValue("");
    // A message without text is dropped here, before it can queue an alert or start a timer.
    if (message.empty()) {
        return;
    }
    std::string text = message;
    const std::string address = userInfo[Radl::KeyMessageAddress].stringValue("");
    // The sender line needs both the carrier's setting and a known address; otherwise the message
    // text stands alone.
    if (KSShellServices::current().base().externalDefaults()->carrierDefaults()->showClass0SMSFromField() &&
        !address.empty()) {
        text = KSIconStringWithName(KSIconLocalizedString("CLASS_0_ALERT_MESSAGE_FROM"), address) + "\n" +
               message;
    }
    _pending.push_back(std::move(text));
    // Shows the message at once when no in-call alert is up; otherwise it stays in the list until
    // the state changes or the timer below fires.
    _flush(false);
    // Each message starts its own timer, but a forced flush empties the whole list. With an
    // in-call alert up throughout, messages arriving at 0 s and 200 s both appear at 300 s, and
    // the second timer, at 500 s, finds nothing of theirs left.
    DispatchQueue::main()->after(KSSMSClass0Alert::kLongestWait, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_flush(true);
        }
    });
}

void KSSMSClass0Messages::_flush(bool forced) {
    // A state other than 0 means an in-call alert is in the way. The forced path skips this test,
    // which is what bounds the wait.
    if (!forced && SystemNotificationCenter::sharedInstance()->getState(kInCallAlertStateNotification) != 0) {
        return;
    }
    // The list is taken out before any alert is activated, so a flush or a new message that comes
    // during the loop works on a fresh list and no text is shown twice. The clear() is needed
    // because a moved-from vector has no guaranteed content.
    const auto pending = std::move(_pending);
    _pending.clear();
    for (const auto& text : pending) {
        // Each call stops the tone before it, so three waiting messages give three alerts but
        // leave just the last tone playing.
        playMessageReceived();
        KSWorkspaceActivateAlert(
            std::make_shared<KSSMSClass0Alert>(text, sharedFromThis<KSSMSClass0Messages>()));
    }
}

std::shared_ptr<KSAlertView> KSSMSClass0Alert::alertDisplayViewWithSize(const Size& size) {
    const auto view = KSSMSClass0AlertView::withFrame(Rect{{0, 0}, size});
    // The alert makes itself the card's delegate, which is how a tap on the learn-more button
    // comes back to it. The card holds it weakly, so the two do not keep each other alive.
    view->setDelegate(sharedFromThis<KSSMSClass0Alert>());
    return view;
}

void KSSMSClass0Alert::deactivate() {
    KSUSSDAlert::deactivate();
    if (const auto messages = _messages.lock()) {
        messages->stopTone();
    }
}

void KSSMSClass0Alert::smsClass0AlertDisplayDidTapLearnMoreButton(KSSMSClass0AlertView&) {
    presentViewControllerAnimatedCompletion(std::make_shared<KSSMSClass0AboutViewController>(), true,
                                            nullptr);
}
