#include "lock/KSDefaultAuthenticationPolicy.h"

#include "base/KSShellServices.h"
#include "update/KSSetupManager.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSRestartHost.h"

#include "dispatch/DispatchQueue.h"
#include "escrow/ESCClient.h"

namespace {
// A user session of a shared device.
constexpr std::int64_t kSharedDeviceUserSession = 2;
} // namespace

bool KSDefaultAuthenticationPolicy::allowAuthenticationRevocation() {
    const auto& restart = KSShellServices::current().workspace().restartHost();
    return restart && restart->hasRestartManager();
}

void KSDefaultAuthenticationPolicy::wipeDeviceWithReason(const std::string& reason) {
    const auto sessions = KSShellServices::current().update().userSessionControllerIfExists();
    if (sessions && sessions->sessionType() == kSharedDeviceUserSession) {
        sessions->disableCurrentUser();
        return;
    }
    DispatchQueue::main()->async([reason] {
        if (const auto& host = KSShellServices::current().workspace().deviceAccessHost()) host->wipeDeviceNowWithReason(reason);
    });
}

void KSDefaultAuthenticationPolicy::cachePasscode(const std::string& passcode) {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    if (!setup || !setup->isInSetupMode() || _escrowClient) return;
    _escrowClient = std::make_shared<ESCClient>();
    _escrowClient->cachePassphraseWithOptions({{std::string(ESCClient::kPassphraseKey), Value(passcode)}});
}

void KSDefaultAuthenticationPolicy::clearPasscodeCache() {
    if (!_escrowClient) return;
    _escrowClient->uncachePassphraseWithOptions({});
    _escrowClient = nullptr;
}
