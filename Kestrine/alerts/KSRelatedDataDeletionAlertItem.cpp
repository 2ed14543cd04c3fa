#include "alerts/KSRelatedDataDeletionAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSPlayhall.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIconStrings.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "vitalkit/VKHealthStore.h"

#include <utility>

namespace {

struct Question {
    const char* title;
    const char* body;
    const char* keep;
    const char* remove;
};

const Question& questionFor(KSRelatedDataDeletionAlertItem::DataStore store) {
    static const Question vitalkit{"VITALKIT_DELETE_DATA_TITLE", "VITALKIT_DELETE_DATA_BODY",
                                   "VITALKIT_DELETE_DATA_CANCEL", "VITALKIT_DELETE_DATA_DELETE"};
    static const Question playhall{"PLAYHALL_DELETE_STATS_TITLE", "PLAYHALL_DELETE_STATS_BODY",
                                   "PLAYHALL_DELETE_STATS_CANCEL", "PLAYHALL_DELETE_STATS_DELETE"};
    return store == KSRelatedDataDeletionAlertItem::Vitalkit ? vitalkit : playhall;
}

} // namespace

KSRelatedDataDeletionAlertItem::KSRelatedDataDeletionAlertItem(std::shared_ptr<KSApplicationIcon> icon)
    : _icon(std::move(icon)) {}

void KSRelatedDataDeletionAlertItem::setHasVitalkitData(bool has) {
    if (has) {
        _relatedDataStores.insert(Vitalkit);
    } else {
        _relatedDataStores.erase(Vitalkit);
    }
}

void KSRelatedDataDeletionAlertItem::setHasPlaykitData(bool has) {
    if (has) {
        _relatedDataStores.insert(Playhall);
    } else {
        _relatedDataStores.erase(Playhall);
    }
}

std::optional<KSRelatedDataDeletionAlertItem::DataStore>
KSRelatedDataDeletionAlertItem::_currentDataStoreCandidate() const {
    if (_relatedDataStores.empty()) {
        return std::nullopt;
    }
    return *_relatedDataStores.begin();
}

std::string KSRelatedDataDeletionAlertItem::_displayName() const {
    const auto application = _icon ? _icon->application() : nullptr;
    return application ? application->displayName() : std::string();
}

std::string KSRelatedDataDeletionAlertItem::_bundleIdentifier() const {
    const auto application = _icon ? _icon->application() : nullptr;
    return application ? application->bundleIdentifier() : std::string();
}

std::string KSRelatedDataDeletionAlertItem::alertTitle() const {
    const auto store = _currentDataStoreCandidate();
    return store ? LogFormat::format(KSIconLocalizedString(questionFor(*store).title), {_displayName()}) : std::string();
}

std::string KSRelatedDataDeletionAlertItem::alertMessage() const {
    const auto store = _currentDataStoreCandidate();
    return store ? LogFormat::format(KSIconLocalizedString(questionFor(*store).body), {_displayName()}) : std::string();
}

void KSRelatedDataDeletionAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    const auto store = _currentDataStoreCandidate();
    if (!store) {
        RaiseInternalInconsistency(
            "We should not have posted a KSRelatedDataDeletionAlertItem alert when there's no related data to ask about!");
    }
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const Question& question = questionFor(*store);
    const std::weak_ptr<KSRelatedDataDeletionAlertItem> weakSelf = sharedFromThis<KSRelatedDataDeletionAlertItem>();
    const auto answer = [weakSelf](bool deleteData) {
        return [weakSelf, deleteData](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->dismissAlertDeletingData(deleteData);
            }
        };
    };
    alertController()->addAction(std::make_shared<TKAlertAction>(KSIconLocalizedString(question.keep),
                                                                  TKAlertActionStyle::Cancel, answer(false)));
    alertController()->addAction(std::make_shared<TKAlertAction>(KSIconLocalizedString(question.remove),
                                                                  TKAlertActionStyle::Default, answer(true)));
}

void KSRelatedDataDeletionAlertItem::dismissAlertDeletingData(bool deleteData) {
    const auto store = _currentDataStoreCandidate();
    if (!store) {
        return;
    }
    // Keeps the item while it leaves the controller's queue.
    const auto self = sharedFromThis<KSRelatedDataDeletionAlertItem>();
    deactivateForButton();
    if (deleteData) {
        _dataStoresToPurge.insert(*store);
    }
    _relatedDataStores.erase(*store);
    if (_hasUnconsideredDataStores()) {
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(self);
        return;
    }
    _purgeAndUninstall();
}

void KSRelatedDataDeletionAlertItem::_purgeAndUninstall() {
    const std::string bundleIdentifier = _bundleIdentifier();
    for (const DataStore store : _dataStoresToPurge) {
        if (store == Vitalkit) {
            VKHealthStore().deleteSourceWithBundleIdentifier(bundleIdentifier);
        } else {
            KSPlayhall::removeHistoryForGameWithBundleIdentifier(bundleIdentifier, nullptr);
        }
    }
    if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
        iconController->uninstalling().uninstallIcon(_icon);
    }
}
