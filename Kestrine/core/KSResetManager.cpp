#include "core/KSResetManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAuditToken.h"
#include "welkin/WKServiceClientAuthenticator.h"

#include <array>

namespace {

struct LegacyMode {
    std::int64_t mode;
    std::int64_t options;
};

// By legacy number, from 1.
constexpr std::array<LegacyMode, 8> kLegacyModes{{
    {KSResetManager::kModeResetAllSettings, 0},
    {KSResetManager::kModeResetNetworkSettings, 0},
    {KSResetManager::kModeEraseAllContent, 0},
    {KSResetManager::kModeEraseAllContent, KSResetManager::kOptionEraseDataPlan},
    {KSResetManager::kModeEraseAllContent,
     KSResetManager::kOptionEraseDataPlan | KSResetManager::kOptionHideProgress},
    {KSResetManager::kModeEraseAllContent, 0},
    {KSResetManager::kModeEraseAllContent, KSResetManager::kOptionEraseDataPlan},
    {KSResetManager::kModeEraseAllContentAndBrick,
     KSResetManager::kOptionEraseDataPlan | KSResetManager::kOptionHideProgress},
}};

} // namespace

std::shared_ptr<KSResetManager> KSResetManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSResetManager>::get([] { return std::make_shared<KSResetManager>(); });
}

std::shared_ptr<KSResetManager> KSResetManager::sharedInstanceIfExists() {
    return SharedInstance<KSResetManager>::ifExists();
}

bool KSResetManager::authenticateClient(const std::shared_ptr<const SWAuditToken>& auditToken) {
    const WKServiceClientAuthenticator authenticator(std::string(kWipeDeviceEntitlement),
                                                     WKServiceClientCredentialSystemClient);
    std::string error;
    if (authenticator.authenticateAuditTokenError(auditToken, &error)) {
        return true;
    }
    KSLogCommon().error("Refusing a reset request: %{public}@", error);
    return false;
}

bool KSResetManager::setModeNew(std::int64_t mode) {
    KS_ASSERT_MAIN_THREAD();
    if (mode < kModeResetNetworkSettings || mode > kModeEraseAllContentAndBrick) {
        KSLogCommon().error("Refusing reset mode %d", mode);
        return false;
    }
    _mode = mode;
    return true;
}

bool KSResetManager::setOptions(std::int64_t options) {
    KS_ASSERT_MAIN_THREAD();
    if ((options & ~(kOptionEraseDataPlan | kOptionHideProgress)) != 0) {
        KSLogCommon().error("Refusing reset options %d", options);
        return false;
    }
    _options = options;
    return true;
}

bool KSResetManager::setModeLegacy(std::int64_t legacyMode) {
    KS_ASSERT_MAIN_THREAD();
    if (legacyMode < 1 || legacyMode > static_cast<std::int64_t>(kLegacyModes.size())) {
        KSLogCommon().error("Refusing legacy reset mode %d", legacyMode);
        return false;
    }
    const LegacyMode& mapped = kLegacyModes[static_cast<std::size_t>(legacyMode - 1)];
    _mode = mapped.mode;
    _options = mapped.options;
    return true;
}

bool KSResetManager::prepareToResetInMode(std::int64_t legacyMode) {
    return setModeLegacy(legacyMode);
}

void KSResetManager::beginReset() {
    KS_ASSERT_MAIN_THREAD();
    if (_mode == 0) {
        KSLogCommon().error("Refusing to begin a reset without a mode");
        return;
    }
    KSLogCommon().log("Beginning reset: mode %d, options %d, reason %{public}@", _mode, _options, _reason);
    _begunReset = true;
}
