#include "assistant/KSBackgroundFetchExternalRequest.h"

#include "assistant/KSBackgroundMultitaskingManager.h"
#include "base/KSShellServices.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "welkin/WKUIFetchContentInBackgroundAction.h"

#include <utility>

KSBackgroundFetchExternalRequest::KSBackgroundFetchExternalRequest(std::string bundleIdentifier)
    : _sequenceNumber(KSBackgroundMultitaskingManager::nextSequenceNumber()),
      _action(std::make_shared<WKUIFetchContentInBackgroundAction>(
          KSBackgroundMultitaskingManager::fetchResponseHandlerForApplicationSequenceNumber(bundleIdentifier,
                                                                                           _sequenceNumber))),
      _bundleID(std::move(bundleIdentifier)) {}

void KSBackgroundFetchExternalRequest::execute() {
    if (_bundleID.empty()) {
        return;
    }
    KSLogCommon().info("Executing the KSBackgroundFetchExternalRequest for: %{public}@ sequenceNumber: %d", _bundleID,
                       _sequenceNumber);
    KSShellServices::current()
        .assistant().backgroundMultitaskingManager()
        ->startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
            _bundleID, KSBackgroundFetchTrigger::ExternalNotification, _sequenceNumber, nullptr);
}
