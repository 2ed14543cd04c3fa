// Reads any bytes as one request on the user-notification port, from a
// sender that holds the entitlement: a 28-byte header (whose flags say show,
// update or cancel) and a property list. A request whose payload is no
// dictionary changes nothing; an alert that a request shows is updated in
// place by the same request with the update flag, and a cancel with its
// token ends it, so nothing of the sender's is left live.
//
// The request enters past the port's check of the sender (the trailer's audit
// token): that check is the port's and another target's.

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "alerts/KSUserNotificationAlert.h"
#include "alerts/KSUserNotificationCenter.h"
#include "alerts/KSUserNotificationKeys.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"
#include "foundation/PropertyList.h"
#include "harness/FuzzInput.h"
#include "kestrineservices/KSSMessageBytes.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr pid_t kSenderPID = 4242;
constexpr std::size_t kFlagsOffset = 20;

SWAuditToken::Words entitledSender() {
    SWProcessTable::Process process;
    process.processName = "sender";
    process.entitlements = Value{{std::string(KSUserNotificationCenter::kEntitlement), Value(true)}};
    SWProcessTable::sharedInstance()->addProcessWithPID(kSenderPID, process);
    return SWAuditToken::tokenForPID(kSenderPID)->auditToken();
}

void deliver(const std::vector<std::uint8_t>& message, const SWAuditToken::Words& sender) {
    KSUserNotificationCenter::dispatchUserNotificationFromMachMessageAuditToken(message, sender);
    RunLoop::runUntilIdle();
    RunLoop::advance(1);
}

// The same request with `flag` set in place of the update and cancel flags.
std::vector<std::uint8_t> withFlag(std::vector<std::uint8_t> message, std::uint32_t flag) {
    const auto flags = KSSMessageBytes::load<std::uint32_t>(message, kFlagsOffset);
    KSSMessageBytes::store(message, kFlagsOffset,
                           (flags & ~(kSysUserNotificationCancelFlag | kSysUserNotificationUpdateFlag)) | flag);
    return message;
}

bool hasDictionaryPayload(const std::vector<std::uint8_t>& message) {
    const std::size_t header = KSUserNotificationCenter::kHeaderSize;
    return message.size() > header &&
           PropertyList::read(message.data() + header, message.size() - header).value.isDictionary();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input;
    const auto controller = KSShellServices::current().alerts().alertItemsController();
    controller->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    KSInstallModalAlertItemPresenters(*controller, nullptr);
    const SWAuditToken::Words sender = entitledSender();

    const std::vector<std::uint8_t> message(data, data + size);
    deliver(message, sender);
    const std::size_t live = KSUserNotificationCenter::liveAlerts().size();
    FuzzRequire(live <= 1, "one request shows more than one alert");
    if (!hasDictionaryPayload(message)) {
        FuzzRequire(live == 0, "a request without a dictionary shows an alert");
        return 0;
    }
    if (live == 1 && message.size() >= KSUserNotificationCenter::kHeaderSize) {
        const auto alert = KSUserNotificationCenter::liveAlerts().front();
        deliver(withFlag(message, kSysUserNotificationUpdateFlag), sender);
        const auto alerts = KSUserNotificationCenter::liveAlerts();
        FuzzRequire(alerts.empty() || (alerts.size() == 1 && alerts.front() == alert),
                    "an update showed another alert");
        deliver(withFlag(message, kSysUserNotificationCancelFlag), sender);
        FuzzRequire(KSUserNotificationCenter::liveAlerts().empty(), "a cancel with the alert's token left it live");
    }
    for (const auto& alert : KSUserNotificationCenter::liveAlerts()) {
        alert->cancel();
    }
    RunLoop::advance(1);
    return 0;
}
