/*
 * Forwards static calls to underscored members of KSMainWorkspace, so that tests can drive single
 * decisions without running a whole request. Each function takes the workspace first and passes
 * the other arguments on unchanged. Returning decltype(auto) keeps the exact return type of the
 * member, references included.
 */
#pragma once

#include "workspace/KSMainWorkspace.h"

// What tests reach inside KSMainWorkspace.
class KSMainWorkspaceTestApi {
public:
    static decltype(auto) commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(
        const KSMainWorkspace& self, const Value& options, bool isTrustedRequest,
        const std::shared_ptr<WKSProcessHandle>& origin) {
        return self._commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(
            options, isTrustedRequest, origin);
    }
    static decltype(auto)
    isApplicationRunningAsViewService(const KSMainWorkspace& self,
                                      const std::shared_ptr<KSApplication>& application) {
        return self._isApplicationRunningAsViewService(application);
    }
    static decltype(auto)
    selectTransactionForAlertActivationRequest(KSMainWorkspace& self,
                                               const KSMainWorkspace::Request& request) {
        // Whether an alert is already active is read from the workspace's alert manager, not from
        // the request, so a test has to arrange that state first.
        return self._selectTransactionForAlertActivationRequest(request);
    }
    static decltype(auto) selectTransactionForAppActivationRequestCanDeactivateAlerts(
        KSMainWorkspace& self, const KSMainWorkspace::Request& request, bool canDeactivateAlerts) {
        // With canDeactivateAlerts false an active alert stays up, and the choice falls to the
        // app-to-app transaction unless the under-lock setting or an active corvid claims the
        // request earlier.
        return self._selectTransactionForAppActivationRequestCanDeactivateAlerts(request,
                                                                                 canDeactivateAlerts);
    }
    static decltype(auto) selectTransactionForAppActivationUnderMainScreenLockWithResult(
        KSMainWorkspace& self, const std::shared_ptr<KSWorkspaceApplication>& application,
        KSMainWorkspace::ResultBlock result) {
        // A null application stands for the home screen.
        return self._selectTransactionForAppActivationUnderMainScreenLockWithResult(application, result);
    }
    static decltype(auto)
    selectTransactionForAppExited(KSMainWorkspace& self,
                                  const std::shared_ptr<KSWorkspaceApplication>& application) {
        // The result can be null when there is no layout to repair after the exit.
        return self._selectTransactionForAppExited(application);
    }
    static decltype(auto)
    selectTransactionForReturningToTheLockScreenWithResult(KSMainWorkspace& self,
                                                           KSMainWorkspace::ResultBlock result) {
        return self._selectTransactionForReturningToTheLockScreenWithResult(result);
    }
    static decltype(auto) setCurrentTransactionForRequestFallbackProvider(
        KSMainWorkspace& self, const KSMainWorkspace::Request& request,
        const KSMainWorkspace::TransactionProvider& fallbackProvider) {
        // Raises unless an event of the workspace queue is executing, so tests must call it from
        // inside one.
        return self._setCurrentTransactionForRequestFallbackProvider(request, fallbackProvider);
    }
};
