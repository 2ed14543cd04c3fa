#include "lock/KSLockStateAggregator.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSDeviceAccessHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::uint64_t, const char*>, 3> kBitNames = {{
    {KSLockStateAggregator::kUILocked, "InterfaceLocked"},
    {KSLockStateAggregator::kPasscodeLocked, "PasscodeLocked"},
    {KSLockStateAggregator::kBlocked, "Blocked"},
}};

std::uint64_t currentLockState() {
    std::uint64_t state = 0;
    if (const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
        lockScreenManager && lockScreenManager->isUILocked()) {
        state |= KSLockStateAggregator::kUILocked;
    }
    if (const auto& host = KSShellServices::current().workspace().deviceAccessHost()) {
        if (const auto& authentication = host->authenticationController();
            authentication && !authentication->isAuthenticated()) {
            state |= KSLockStateAggregator::kPasscodeLocked;
        }
        if (const auto& lockOut = host->lockOutController(); lockOut && lockOut->isBlocked()) {
            state |= KSLockStateAggregator::kBlocked;
        }
    }
    return state;
}

} // namespace

std::shared_ptr<KSLockStateAggregator> KSLockStateAggregator::create() {
    KS_ASSERT_MAIN_THREAD();
    auto aggregator = std::make_shared<KSLockStateAggregator>();
    aggregator->_startObserving();
    aggregator->_updateLockState();
    return aggregator;
}

std::shared_ptr<KSLockStateAggregator> KSLockServices::lockStateAggregator() {
    return _made(_lockStateAggregator, &KSLockStateAggregator::create);
}

KSLockStateAggregator::~KSLockStateAggregator() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSLockStateAggregator::_startObserving() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSLockStateAggregator> weakSelf = sharedFromThis<KSLockStateAggregator>();
    for (const std::string_view name : {KSDeviceLockStateChangedNotification,
                                        KSFUserAuthenticationStateDidChangeNotification,
                                        KSFDeviceBlockStateDidChangeNotification}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_updateLockState();
            }
        });
    }
}

void KSLockStateAggregator::_updateLockState() {
    const std::uint64_t state = currentLockState();
    if (state == _lockState) {
        return;
    }
    if (KSLogCommon().isEnabled(LogLevel::Info)) {
        std::string line = "Aggregate lock state changed: " + _descriptionForLockState(state);
        if (_lockState == 0) {
            line += " (added)";
        } else {
            if (const std::uint64_t added = state & ~_lockState) {
                line += " (" + _descriptionForLockState(added) + " added)";
            }
            if (const std::uint64_t removed = _lockState & ~state) {
                line += " (" + _descriptionForLockState(removed) + " removed)";
            }
        }
        KSLogCommon().info("%{public}@", line);
    }
    _lockState = state;
    Value::Dictionary userInfo;
    userInfo[std::string(KSAggregateLockStateKey)] = state;
    NotificationCenter::defaultCenter()->post(std::string(KSAggregateLockStateDidChangeNotification), nullptr,
                                              Value(std::move(userInfo)));
}

std::string KSLockStateAggregator::_descriptionForLockState(std::uint64_t lockState) {
    std::string description;
    for (const auto& [bit, name] : kBitNames) {
        if (lockState & bit) {
            description += description.empty() ? name : std::string(", ") + name;
        }
    }
    return description.empty() ? "none" : description;
}

std::string KSLockStateAggregator::description() const {
    return fmt::format("<{}: {}; lockState = 0x{:X} ({})>", className(), static_cast<const void*>(this), _lockState,
                       _descriptionForLockState(_lockState));
}
