/*
 * Carries out the tap and the dismissal of an alert item's notification. A tap goes through the
 * lock screen manager and finishes in its callback, while a dismissal is done and answered before
 * the call returns.
 */
#include "notifications/NCUserAlertActionRunner.h"

#include "alerts/KSAlertItem.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"

namespace {

// Callers may pass an empty completion, and calling an empty std::function throws.
void answer(const std::function<void(bool)>& completion, bool value) {
    if (completion) {
        completion(value);
    }
}

} // namespace

void NCUserAlertActionRunner::executeAction(const NCNotificationActionRef&, std::int64_t, const Value&,
                                            const std::function<void(bool)>&) {}

void NCUserAlertDefaultActionRunner::executeAction(const NCNotificationActionRef&, std::int64_t, const Value&,
                                                   const std::function<void(bool)>& completion) {
    if (!alertItem()) {
        answer(completion, false);
        return;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    request->setName("NCUserAlertDefaultActionRunner");
    // Held weakly so that a waiting unlock does not keep a dismissed item alive.
    const std::weak_ptr<KSAlertItem> weakItem = alertItem();
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(
        request, [weakItem, completion](bool unlocked) {
            if (const auto item = weakItem.lock(); item && unlocked) {
                item->performUnlockAction();
            }
            // Reports the unlock alone: if the item went meanwhile but the unlock succeeded, the
            // caller still hears true.
            answer(completion, unlocked);
        });
}

void NCUserAlertDismissActionRunner::executeAction(const NCNotificationActionRef&, std::int64_t, const Value&,
                                                   const std::function<void(bool)>& completion) {
    if (const auto item = alertItem()) {
        item->deactivate();
    }
    // True even when the item had already gone, since nothing is left to dismiss.
    answer(completion, true);
}
