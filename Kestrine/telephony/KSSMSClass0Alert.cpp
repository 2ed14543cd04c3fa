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
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "telephony/RadlTelephonyServer.h"

#include <vector>

namespace {

constexpr std::string_view kInCallAlertStateNotification = "MediaInCallAlertStateChangeNotification";

// The messages waiting to be shown and the tone of the last one.
struct KSSMSClass0State final : public Object {
    std::vector<std::string> pending;
    int inCallStateToken = -1;
    std::shared_ptr<ToneAlert> tonePlayer;
    static std::shared_ptr<KSSMSClass0State> shared() {
        return SharedInstance<KSSMSClass0State>::get([] { return std::make_shared<KSSMSClass0State>(); });
    }
    ~KSSMSClass0State() override {
        if (const auto system = SystemNotificationCenter::sharedInstanceIfExists()) {
            system->cancel(inCallStateToken);
        }
    }
};

} // namespace

KSSMSClass0Alert::KSSMSClass0Alert(const std::string& string) {
    setObjectForKey(Value(string), "KSSMSClass0String");
    setObjectForKey(Value(false), "KSUSSDAllowsResponse");
    setObjectForKey(Value(false), "KSUSSDAlertSentResponse");
    _markReceivedString();
}

void KSSMSClass0Alert::registerForAlerts() {
    if (!KSShellServices::current().telephonyManager()->containsCellularRadio()) {
        return;
    }
    // The observer lasts as long as the program.
    KSTelephonyManager::defaultTelephonyCenter()->addObserverForName(
        std::string(Radl::Class0Message), nullptr, nullptr,
        [](const Notification& notification) { _messageHandler(notification.userInfo()); });
}

void KSSMSClass0Alert::alertWithStringAddress(const std::string& string, const std::string& address) {
    KS_ASSERT(!string.empty(), "Invalid parameter not satisfying: string");
    KS_ASSERT(!address.empty(), "Invalid parameter not satisfying: address");
    _messageHandler(Value{{std::string(Radl::KeyMessageText), Value(string)},
                          {std::string(Radl::KeyMessageAddress), Value(address)}});
}

void KSSMSClass0Alert::playMessageReceived() {
    const auto state = KSSMSClass0State::shared();
    if (state->tonePlayer) {
        state->tonePlayer->stop();
    }
    // The text-message tone (alert type 2).
    const auto tone = TonesAndVibrationsService::sharedInstance()->currentToneIdentifierForAlertType(2);
    state->tonePlayer =
        tone ? ToneAlert::alertWithConfiguration(Value{{"toneIdentifier", Value(*tone)}}) : nullptr;
    if (state->tonePlayer) {
        state->tonePlayer->playWithCompletionHandler(nullptr);
    }
}

std::size_t KSSMSClass0Alert::pendingMessageCount() {
    return KSSMSClass0State::shared()->pending.size();
}

void KSSMSClass0Alert::_messageHandler(const Value& userInfo) {
    KS_ASSERT_MAIN_THREAD();
    const auto state = KSSMSClass0State::shared();
    if (state->inCallStateToken < 0) {
        state->inCallStateToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
            std::string(kInCallAlertStateNotification), DispatchQueue::main(), [](int) { _flush(false); });
    }
    const std::string message = userInfo[Radl::KeyMessageText].stringValue("");
    if (message.empty()) {
        return;
    }
    std::string text = message;
    const std::string address = userInfo[Radl::KeyMessageAddress].stringValue("");
    if (KSShellServices::current().externalDefaults()->carrierDefaults()->showClass0SMSFromField() &&
        !address.empty()) {
        text = KSIconStringWithName(KSIconLocalizedString("CLASS_0_ALERT_MESSAGE_FROM"), address) + "\n" +
               message;
    }
    state->pending.push_back(std::move(text));
    _flush(false);
    DispatchQueue::main()->after(kLongestWait, [] { _flush(true); });
}

void KSSMSClass0Alert::_flush(bool forced) {
    const auto state = KSSMSClass0State::shared();
    if (!forced && SystemNotificationCenter::sharedInstance()->getState(kInCallAlertStateNotification) != 0) {
        return;
    }
    const auto pending = std::move(state->pending);
    state->pending.clear();
    for (const auto& text : pending) {
        playMessageReceived();
        KSWorkspaceActivateAlert(std::make_shared<KSSMSClass0Alert>(text));
    }
}

std::shared_ptr<KSAlertView> KSSMSClass0Alert::alertDisplayViewWithSize(const Size& size) {
    const auto view = KSSMSClass0AlertView::withFrame(Rect{{0, 0}, size});
    view->setDelegate(sharedFromThis<KSSMSClass0Alert>());
    return view;
}

void KSSMSClass0Alert::deactivate() {
    KSUSSDAlert::deactivate();
    const auto state = KSSMSClass0State::shared();
    if (state->tonePlayer) {
        state->tonePlayer->stop();
        state->tonePlayer.reset();
    }
}

void KSSMSClass0Alert::smsClass0AlertDisplayDidTapLearnMoreButton(KSSMSClass0AlertView&) {
    presentViewControllerAnimatedCompletion(std::make_shared<KSSMSClass0AboutViewController>(), true,
                                            nullptr);
}
