#include "update/KSResetManager.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "update/KSResetProgressStack.h"
#include "update/KSResetSettings.h"
#include "update/KSSyncController.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSRestartTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchSemaphore.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSFObliterationController.h"
#include "sillwork/SWAuditToken.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceExit.h"

#include <algorithm>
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

constexpr const char* kCardDeletionReason = "Erase All Content and Settings";
constexpr double kResetEndedDelay = 0.5;
constexpr float kCardDeletionShare = 0.5F;

} // namespace

std::shared_ptr<KSResetManager> KSResetManager::create() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<KSResetManager>();
    const std::weak_ptr<KSResetManager> weakManager = manager;
    manager->_resetReadyObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSResetReadyNotification), nullptr, nullptr,
        [weakManager](const Notification& notification) {
            if (const auto self = weakManager.lock()) {
                self->_beginReset(notification);
            }
        });
    return manager;
}

std::shared_ptr<KSResetManager> KSUpdateServices::resetManager() {
    return _made(_resetManager, &KSResetManager::create);
}

KSResetManager::KSResetManager() : _obliterationController(KSFObliterationController::sharedInstance()) {}

KSResetManager::~KSResetManager() {
    if (_resetReadyObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_resetReadyObserver);
    }
    if (_passLibrary) {
        _passLibrary->setDelegate(nullptr);
    }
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
    if (_threadRunning) {
        KSLogCommon().error("Refusing legacy reset mode %d: a reset is running", legacyMode);
        return false;
    }
    if (legacyMode < 1 || legacyMode > static_cast<std::int64_t>(kLegacyModes.size())) {
        KSLogCommon().error("Refusing legacy reset mode %d", legacyMode);
        return false;
    }
    const LegacyMode& mapped = kLegacyModes[static_cast<std::size_t>(legacyMode - 1)];
    _mode = mapped.mode;
    _options = mapped.options;
    return true;
}

void KSResetManager::setReason(std::string reason) {
    KS_ASSERT_MAIN_THREAD();
    if (!_threadRunning) {
        _reason = std::move(reason);
    }
}

bool KSResetManager::prepareToResetInMode(std::int64_t legacyMode) {
    if (!setModeLegacy(legacyMode)) {
        return false;
    }
    if (_mode > kModeResetAllSettings) {
        _obliterationController->markObliterationStart();
    }
    return true;
}

void KSResetManager::beginReset() {
    KS_ASSERT_MAIN_THREAD();
    if (_mode == 0) {
        KSLogCommon().error("Refusing to begin a reset without a mode");
        return;
    }
    KSLogCommon().log("Beginning reset: mode %d, options %d, reason %{public}@", _mode, _options, _reason);
    _begunReset = true;
    auto library = std::make_shared<CDPassLibrary>();
    _paymentCardsExist = library->hasPassesOfType(CDPassLibrary::kPassTypePayment) ||
                         library->isRemovingPassesOfType(CDPassLibrary::kPassTypePayment);
    if (_paymentCardsExist) {
        _passLibrary = std::move(library);
        _passLibrary->setDelegate(sharedFromThis<KSResetManager>());
    }
    KSShellServices::current().update().syncController()->beginResetting(_mode >= kModeEraseAllContent ||
                                                                _paymentCardsExist);
}

float KSResetManager::progress() const {
    std::lock_guard lock(_progressLock);
    return _progress;
}

void KSResetManager::_setProgress(float progress) {
    std::lock_guard lock(_progressLock);
    _progress = std::clamp(progress, 0.0F, 1.0F);
}

void KSResetManager::_beginReset(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    if (!_begunReset) {
        return;
    }
    if (_mode > kModeResetAllSettings) {
        if (_paymentCardsExist && !_paymentCardDeletionHasRun) {
            _paymentCardDeletionHasRun = true;
            const std::weak_ptr<KSResetManager> weakSelf = sharedFromThis<KSResetManager>();
            performPaymentCardDeletionWithCompletion([weakSelf, notification] {
                if (const auto self = weakSelf.lock()) {
                    self->_beginReset(notification);
                }
            });
            return;
        }
        _erase();
        return;
    }
    if (_threadRunning) {
        return;
    }
    _setProgress(0);
    _threadRunning = true;
    const auto self = sharedFromThis<KSResetManager>();
    DispatchQueue::global()->async([self] { self->_resetThread(); });
}

void KSResetManager::_erase() {
    const auto request = std::make_shared<KSRestartTransitionRequest>(
        "KSResetManager", "Data Reset - Mode: " + std::to_string(_mode));
    request->setRestartType(KSRestartType::Obliteration);
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->restartWithTransitionRequest(request);
    }
    const bool showingProgress = (_options & kOptionHideProgress) == 0;
    if (_mode == kModeEraseAllContent) {
        _obliterationController->obliterateDataPartitionShowingProgressSkipDataObliterationEraseDataPlanReason(
            showingProgress, false, (_options & kOptionEraseDataPlan) != 0, _reason);
    } else {
        _obliterationController->wipeAndBrickShowingProgressReason(showingProgress, _reason);
    }
    KSLogCommon().log("Control returned from the obliteration service; exiting.");
    WKSystemServiceExit(WKSystemServiceExitCode::Exit);
}

void KSResetManager::performPaymentCardDeletionWithCompletion(std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    _setProgress(0);
    _postCardDeletionHandler = std::move(completion);
    if (!_passLibrary) {
        _passLibrary = std::make_shared<CDPassLibrary>();
        _passLibrary->setDelegate(sharedFromThis<KSResetManager>());
    }
    _passLibrary->removeAllPassesOfTypeWithDiagnosticReason(CDPassLibrary::kPassTypePayment, kCardDeletionReason);
}

void KSResetManager::passLibraryReceivedInterruption(CDPassLibrary&) {}

void KSResetManager::passLibraryContactlessInterfaceDidDismissFromSource(CDPassLibrary&, std::int64_t) {}

void KSResetManager::passLibraryRemovingPassesOfTypeDidUpdateWithProgress(CDPassLibrary&, std::int64_t passType,
                                                                          double progress) {
    if (passType != CDPassLibrary::kPassTypePayment) {
        return;
    }
    if (_cardDeletionProgressStack) {
        _cardDeletionProgressStack->report(static_cast<float>(progress));
    } else {
        _setProgress(static_cast<float>(progress));
    }
}

void KSResetManager::passLibraryRemovingPassesOfTypeDidFinishWithSuccess(CDPassLibrary&, std::int64_t passType,
                                                                         bool success) {
    if (passType != CDPassLibrary::kPassTypePayment) {
        return;
    }
    if (!success) {
        KSLogCommon().error("Not every payment card could be removed; the reset goes on");
    }
    if (const auto handler = std::exchange(_postCardDeletionHandler, nullptr)) {
        DispatchQueue::main()->async(handler);
    }
}

void KSResetManager::_resetThread() {
    KSLogCommon().error("_resetThread: beginning device reset.");
    const auto self = sharedFromThis<KSResetManager>();
    KSResetProgressStack stack([self](float progress) { self->_setProgress(progress); });
    KS_ASSERT(_mode <= kModeResetAllSettings, "_resetThread ran with incompatible mode: " + std::to_string(_mode));
    if (_mode == kModeResetNetworkSettings) {
        KSResetNetworkSettings(stack);
    } else if (_paymentCardsExist) {
        stack.push(kCardDeletionShare);
        const auto semaphore = std::make_shared<DispatchSemaphore>(0);
        DispatchQueue::main()->sync([&] {
            _cardDeletionProgressStack = &stack;
            performPaymentCardDeletionWithCompletion([semaphore] { semaphore->signal(); });
        });
        if (!semaphore->wait(kCardDeletionTimeLimit)) {
            KSLogCommon().error("The payment cards were not removed within %f s; resetting the settings without them",
                                kCardDeletionTimeLimit);
        }
        DispatchQueue::main()->sync([&] {
            _cardDeletionProgressStack = nullptr;
            _postCardDeletionHandler = nullptr;
        });
        stack.pop();
        stack.report(0);
        stack.push(1.0F - kCardDeletionShare);
        KSResetAllSettings(stack);
        stack.pop();
        stack.report(0);
    } else {
        KSResetAllSettings(stack);
    }
    DispatchQueue::main()->sync([self] { self->_resetFinished(); });
}

void KSResetManager::_resetFinished() {
    _threadRunning = false;
    NotificationCenter::defaultCenter()->post(std::string(kResetWillEndNotification));
    const std::weak_ptr<KSResetManager> weakSelf = sharedFromThis<KSResetManager>();
    DispatchQueue::main()->after(kResetEndedDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_postResetEnded();
        }
    });
}

void KSResetManager::_postResetEnded() {
    NotificationCenter::defaultCenter()->post(std::string(KSResetEndedNotification));
}
