#include "update/KSModelessSyncController.h"

#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "homescreen/KSIconController.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIconModel.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/PropertyList.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kTracePointControllerWillBeMade = 730083312;
constexpr std::uint32_t kTracePointControllerMade = 730083316;

void post(std::string_view name) {
    NotificationCenter::defaultCenter()->post(std::string(name));
}

} // namespace

std::shared_ptr<KSModelessSyncController> KSUpdateServices::modelessSyncController() {
    KS_ASSERT_MAIN_THREAD();
    return _madeThenStarted(
        _modelessSyncController,
        [] {
            KSTracePoint(kTracePointControllerWillBeMade);
            auto made =
                std::make_shared<KSModelessSyncController>(SystemNotificationCenter::sharedInstance());
            KSTracePoint(kTracePointControllerMade);
            return made;
        },
        [this](const std::shared_ptr<KSModelessSyncController>& controller) {
            _shellServices().alerts().setWirelessSyncState(controller);
        });
}

KSModelessSyncController::KSModelessSyncController(std::weak_ptr<SystemNotificationCenter> systemCenter)
    : _systemCenter(std::move(systemCenter)) {
    const auto center = _systemCenter.lock();
    _isAppSyncing = center && center->getState(KSWirelessAppSyncStateNotification) != 0;
}

KSModelessSyncController::~KSModelessSyncController() {
    endMonitoring();
}

void KSModelessSyncController::beginMonitoring() {
    KS_ASSERT_MAIN_THREAD();
    if (_syncRegistrationToken != 0) {
        return;
    }
    const auto center = _systemCenter.lock();
    if (!center) {
        return;
    }
    const std::weak_ptr<KSModelessSyncController> weakSelf = sharedFromThis<KSModelessSyncController>();
    _skyvaultRestoreToken = center->registerDispatch(std::string(KSSkyvaultRestoreStateNotification),
                                                     DispatchQueue::main(), [weakSelf](int) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->_readSkyvaultRestoreState();
                                                         }
                                                     });
    _readSkyvaultRestoreState();
    _syncRegistrationToken = center->registerDispatch(std::string(KSWirelessAppSyncStateNotification),
                                                      DispatchQueue::main(), [weakSelf](int) {
                                                          if (const auto self = weakSelf.lock()) {
                                                              self->_readAppSyncState();
                                                          }
                                                      });
    _mediaSyncConnection = std::make_shared<MDSConnection>();
    _mediaSyncConnection->setDelegate(std::static_pointer_cast<MDSConnectionDelegate>(
        sharedFromThis<KSModelessSyncController>()));
    _mediaSyncConnection->registerForStatus();
}

void KSModelessSyncController::endMonitoring() {
    if (const auto center = _systemCenter.lock()) {
        center->cancel(_skyvaultRestoreToken);
        center->cancel(_syncRegistrationToken);
    }
    _skyvaultRestoreToken = 0;
    _syncRegistrationToken = 0;
    if (const auto connection = std::exchange(_mediaSyncConnection, nullptr)) {
        connection->setDelegate({});
    }
}

void KSModelessSyncController::gotLowBatteryWarning() {
    if (_mediaSyncConnection) {
        _mediaSyncConnection->lowBatteryNotification();
    }
}

void KSModelessSyncController::_readAppSyncState() {
    const auto center = _systemCenter.lock();
    const bool syncing = center && center->getState(KSWirelessAppSyncStateNotification) != 0;
    if (syncing == _isAppSyncing) {
        return;
    }
    _isAppSyncing = syncing;
    post(syncing ? KSWirelessAppSyncBeganNotification : KSWirelessAppSyncEndedNotification);
    if (syncing) {
        return;
    }
    // Downloads that waited for the sync show their state again.
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto& model = icons ? icons->model() : nullptr;
    if (!model) {
        return;
    }
    for (const auto& [identifier, icon] : model->leafIconsByIdentifier()) {
        if (const auto downloading = std::dynamic_pointer_cast<KSDownloadingIcon>(icon)) {
            downloading->reloadForStatusChange();
        }
    }
}

void KSModelessSyncController::_readSkyvaultRestoreState() {
    const auto center = _systemCenter.lock();
    const std::uint64_t state = center ? center->getState(KSSkyvaultRestoreStateNotification) : 0;
    const bool restoring = state == 1 || state == 2;
    if (restoring == _restoringFromSkyvault) {
        return;
    }
    _restoringFromSkyvault = restoring;
    post(restoring ? KSSkyvaultRestoreDidBeginNotification : KSSkyvaultRestoreDidEndNotification);
}

void KSModelessSyncController::connectionUpdatedProgress(const Value& status) {
    _setSyncing(status[MDSConnection::kStatusEnabledKey].boolValue());
    _isAutoSyncing = status[MDSConnection::kStatusAutoSyncKey].boolValue();
    _isWirelessSyncing = status[MDSConnection::kStatusWirelessKey].boolValue();
}

void KSModelessSyncController::connectionWasInterrupted() {
    _setSyncing(false);
}

void KSModelessSyncController::_setSyncing(bool syncing) {
    if (syncing == _isSyncing) {
        return;
    }
    _isSyncing = syncing;
    post(syncing ? KSSyncSessionBeganNotification : KSSyncSessionEndedNotification);
}

std::optional<Value> KSModelessSyncStubs::iconState() {
    const auto result = PropertyList::readFile(FileManager::homeDirectory() + "/newIconState.plist",
                                               StoredFileKind::IconState);
    if (!result || !result.value.isArray()) {
        return std::nullopt;
    }
    return result.value;
}
