#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "statusbar/KSMainStatusBarStateProvider.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"

namespace {

constexpr std::string_view kSignificantTimeChangeReceivedMessage = "_significantTimeChangeNotificationReceived";
// Platform time changes come in bursts (clock, then zone); they are gathered
// for this long into one re-arm and one notification.
constexpr TimeInterval kSignificantTimeChangeCoalescingDelay = 0.1;

} // namespace

void Kestrine::significantTimeChange() {
    if (!_hasFinishedLaunching) {
        return;
    }
    WKSystemApp::significantTimeChange();
    if (const auto provider = KSShellServices::current().statusBar().mainStatusBarStateProviderIfExists()) {
        provider->setTimeCloaked(false);
    }
    auto& delayed = RunLoop::main().delayedMessages();
    delayed.cancelPreviousPerformRequests(this, kSignificantTimeChangeReceivedMessage, Value());
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    delayed.performAfterDelay(this, std::string(kSignificantTimeChangeReceivedMessage), Value(),
                              kSignificantTimeChangeCoalescingDelay, [weakSelf] {
                                  if (const auto self = weakSelf.lock()) {
                                      self->_significantTimeChangeNotificationReceived();
                                  }
                              });
}
