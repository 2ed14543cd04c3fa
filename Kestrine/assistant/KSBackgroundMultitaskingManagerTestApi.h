/*
 * Forwards to two underscored members of the manager, one that starts a background launch and one
 * that reports its result, so that tests can drive each step directly. Nothing is checked or kept
 * here, and every argument passes through in the order the member takes it.
 */
#pragma once

#include "assistant/KSBackgroundMultitaskingManager.h"

// What tests reach inside KSBackgroundMultitaskingManager.
class KSBackgroundMultitaskingManagerTestApi {
public:
    // decltype(auto) hands back exactly the member's return type, be it void, a value or a
    // reference, so a change of that type needs no edit here.
    static decltype(auto) launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
        KSBackgroundMultitaskingManager& self, const std::string& bundleIdentifier,
        KSBackgroundFetchTrigger trigger, const std::optional<Value>& pushNotificationUserInfo,
        KSBackgroundMultitaskingManager::Completion completion) {
        return self._launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
            bundleIdentifier, trigger, pushNotificationUserInfo, completion);
    }
    static decltype(auto)
    appFinishedBackgroundUpdatingSequenceNumberResult(KSBackgroundMultitaskingManager& self,
                                                      const std::string& bundleIdentifier,
                                                      std::int32_t sequenceNumber, std::uint64_t result) {
        return self._appFinishedBackgroundUpdatingSequenceNumberResult(bundleIdentifier, sequenceNumber,
                                                                       result);
    }
};
