#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "kestrinefoundation/KSFAuthenticationPolicy.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileProtection.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kDigestIterations = 10000;
constexpr std::size_t kDigestLength = 32;
constexpr std::size_t kSaltLength = 16;

Logger& authenticationLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "Authentication");
    return logger;
}

std::vector<std::uint8_t> digestOf(std::string_view passcode, const std::vector<std::uint8_t>& salt) {
    std::vector<std::uint8_t> digest(kDigestLength);
    if (PKCS5_PBKDF2_HMAC(passcode.data(), static_cast<int>(passcode.size()), salt.data(),
                          static_cast<int>(salt.size()), kDigestIterations, EVP_sha256(),
                          static_cast<int>(digest.size()), digest.data()) != 1) {
        return {};
    }
    return digest;
}

} // namespace

std::shared_ptr<KSFUserAuthenticationController> KSFUserAuthenticationController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSFUserAuthenticationController>::get(
        [] { return std::make_shared<KSFUserAuthenticationController>(); });
}

std::shared_ptr<KSFUserAuthenticationController> KSFUserAuthenticationController::sharedInstanceIfExists() {
    return SharedInstance<KSFUserAuthenticationController>::ifExists();
}

void KSFUserAuthenticationController::setExtendedKeybagLocked(bool locked) {
    KS_ASSERT_MAIN_THREAD();
    if (_extendedKeybagLocked == locked) {
        return;
    }
    _extendedKeybagLocked = locked;
    _privateObservers.notify(&KSFPrivateAuthenticationObserver::extendedKeybagLockStateChanged, locked);
}

void KSFUserAuthenticationController::setAuthenticated(bool authenticated) {
    KS_ASSERT_MAIN_THREAD();
    const bool firstTime = authenticated && !_authenticatedSinceBoot;
    _authenticatedSinceBoot = _authenticatedSinceBoot || authenticated;
    if (_authenticated != authenticated) {
        _authenticated = authenticated;
        authenticationLog().log("Authenticated: %d", authenticated);
        NotificationCenter::defaultCenter()->post(
            std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr,
            Value(Value::Dictionary{
                {std::string(KSFUserAuthenticationStateWasAuthenticatedKey), Value(!authenticated)}}));
    }
    FileProtection::noteUnlockedSinceBoot(hasAuthenticatedAtLeastOnceSinceBoot());
    if (firstTime) {
        NotificationCenter::defaultCenter()->post(std::string(KSFUserAuthenticatedForFirstTimeNotification),
                                                  sharedFromThis<KSFUserAuthenticationController>());
    }
}

void KSFUserAuthenticationController::setPasscode(std::string_view passcode) {
    KS_ASSERT_MAIN_THREAD();
    OPENSSL_cleanse(_passcodeDigest.data(), _passcodeDigest.size());
    _passcodeDigest.clear();
    _salt.clear();
    if (passcode.empty()) {
        authenticationLog().log("Passcode removed");
        setAuthenticated(true);
        return;
    }
    std::vector<std::uint8_t> salt(kSaltLength);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        authenticationLog().error("No random salt for the passcode; the passcode is not set");
        return;
    }
    _passcodeDigest = digestOf(passcode, salt);
    if (_passcodeDigest.empty()) {
        authenticationLog().error("Could not digest the passcode; the passcode is not set");
        return;
    }
    _salt = std::move(salt);
    FileProtection::noteUnlockedSinceBoot(hasAuthenticatedAtLeastOnceSinceBoot());
    authenticationLog().log("Passcode set");
}

bool KSFUserAuthenticationController::_passcodeMatches(const std::string& passcode) const {
    if (passcode.empty() || !hasPasscodeSet()) {
        return false;
    }
    const std::vector<std::uint8_t> digest = digestOf(passcode, _salt);
    return digest.size() == _passcodeDigest.size() &&
           CRYPTO_memcmp(digest.data(), _passcodeDigest.data(), digest.size()) == 0;
}

void KSFUserAuthenticationController::processAuthenticationRequest(
    const std::shared_ptr<KSFAuthenticationRequest>& request) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(request);
    const auto lockOut = KSFLockOutController::sharedInstance();
    if (lockOut->isBlocked()) {
        request->wipePasscode();
        authenticationLog().log("Refused %{public}@: the device is blocked", request);
        request->finish(false);
        return;
    }
    bool success = false;
    if (request->type() == KSFAuthenticationRequest::Type::Passcode) {
        success = _passcodeMatches(request->passcode());
        if (success && _policy) _policy->cachePasscode(request->passcode());
        request->wipePasscode();
        if (success) {
            lockOut->noteSuccessfulAttempt();
        } else {
            lockOut->noteFailedAttempt();
        }
    } else {
        const auto matcher = KSFSimulatedBiometricMatcher::sharedInstanceIfExists();
        success = matcher && matcher->takeMatchResult().value_or(false);
    }
    authenticationLog().log("%{public}@ %{public}@", request, success ? "succeeded" : "failed");
    if (success) {
        setAuthenticated(true);
    }
    request->finish(success);
}

void KSFUserAuthenticationController::revokeAuthenticationIfNecessaryForPublicReason(std::string_view reason) {
    KS_ASSERT_MAIN_THREAD();
    if (assertionCountOfType(0) == 0) {
        revokeAuthenticationImmediatelyForPublicReason(reason);
    }
}

void KSFUserAuthenticationController::revokeAuthenticationImmediatelyForPublicReason(std::string_view reason) {
    KS_ASSERT_MAIN_THREAD();
    if (!hasPasscodeSet() || !_authenticated) {
        return;
    }
    if (_policy && !_policy->allowAuthenticationRevocation()) {
        authenticationLog().log("Not revoking authentication (%{public}@): the policy does not allow it yet",
                                std::string(reason));
        return;
    }
    authenticationLog().log("Revoking authentication: %{public}@", std::string(reason));
    _lastRevokedAuthenticationDate = Date::now();
    setAuthenticated(false);
}

int KSFUserAuthenticationController::assertionCountOfType(std::int32_t type) const {
    return type == 0 || type == 1 ? _assertionCounts[type] : 0;
}

void KSFUserAuthenticationController::_assertionBegan(std::int32_t type) {
    if (type == 0 || type == 1) {
        ++_assertionCounts[type];
    }
}

void KSFUserAuthenticationController::_assertionEnded(std::int32_t type, std::string_view identifier) {
    if ((type == 0 || type == 1) && _assertionCounts[type] > 0) {
        --_assertionCounts[type];
        if (type == 0 && _assertionCounts[type] == 0) {
            revokeAuthenticationIfNecessaryForPublicReason(identifier);
        }
    }
}
