#include "homescreen/KSIconController.h"

#include "core/KSDefaults.h"
#include "core/KSLog.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSDefaultIconModelStore.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelApplicationDataSource.h"
#include "icons/KSRootFolder.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "statusbar/KSPlatformController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "icons/KSFolder.h"
#include "icons/KSIcon.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <utility>

namespace {

// The home screen's applications: every installed one, the default layout
// that ships for the device, and the platform's own applications that
// belong on the first page.
class HomeScreenApplicationDataSource final : public KSIconModelApplicationDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> allApplications() const override {
        return KSApplicationController::sharedInstance()->allApplications();
    }
    Value defaultIconState() const override { return KSPlatformController::sharedInstance()->defaultIconState(); }
    std::set<std::string> firstPageLeafIdentifiers() const override {
        static const std::set<std::string> identifiers{
            "com.orvane.VoiceMemos", "com.orvane.camera",    "com.orvane.mobilephone", "com.orvane.gamecenter",
            "com.orvane.Photobooth", "com.orvane.Passbook", "com.orvane.vidlink"};
        return identifiers;
    }
};

std::size_t gridCount(std::size_t rows, std::size_t columns) { return rows * columns; }

} // namespace

std::shared_ptr<KSIconController> KSIconController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSIconController>::get([] { return std::make_shared<KSIconController>(); });
}

std::shared_ptr<KSIconController> KSIconController::sharedInstanceIfExists() {
    return SharedInstance<KSIconController>::ifExists();
}

void KSIconController::noteIconStateChangedExternally() {
    KS_ASSERT_MAIN_THREAD();
    // The home screen does not show the stored icon state yet: there is
    // nothing to read again.
    KSLogIcon().info("Icon state changed externally");
}

void KSIconController::pushExpandedIconWithTransitionRequestAnimatedCompletion(
    const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSWorkspaceTransitionRequest>&, bool,
    const std::function<void()>& completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(icon != nullptr);
    _expandedIcon = icon;
    if (const auto folder = icon->folder()) {
        folder->setOpen(true);
    }
    if (completion) {
        completion();
    }
}

void KSIconController::popExpandedIconWithTransitionRequestAnimatedCompletion(
    const std::shared_ptr<KSWorkspaceTransitionRequest>&, bool, const std::function<void()>& completion) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto icon = std::exchange(_expandedIcon, nullptr)) {
        if (const auto folder = icon->folder()) {
            folder->setOpen(false);
        }
    }
    if (completion) {
        completion();
    }
}

const std::shared_ptr<TKView>& KSIconController::contentView() {
    KS_ASSERT_MAIN_THREAD();
    if (!_contentView) {
        _contentView = std::make_shared<TKView>();
        _contentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    }
    return _contentView;
}

void KSIconController::handleHomeButtonTap() {
    KS_ASSERT_MAIN_THREAD();
    // With a single page and no search there is nowhere to scroll back to;
    // an open folder closes.
    popToCurrentRootIconList();
}

void KSIconController::popToCurrentRootIconList() {
    popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, false, nullptr);
}

void KSIconController::removeAllIconAnimations() {
    KS_ASSERT_MAIN_THREAD();
    KSLogIcon().debug("Removing all icon animations");
}

void KSIconController::updateNumberOfRowsWithDuration(double duration) {
    KS_ASSERT_MAIN_THREAD();
    KSLogIcon().debug("Updating the number of rows over %f s", duration);
}

void KSIconController::unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                 std::function<void(bool finished)> completion) {
    KS_ASSERT_MAIN_THREAD();
    KSLogIcon().info("Unscattering icons (animated: %@) after %f s", animated ? "YES" : "NO", delay);
    if (!completion) {
        return;
    }
    if (delay > 0) {
        DispatchQueue::main()->after(delay, [completion = std::move(completion)] { completion(true); });
    } else {
        completion(true);
    }
}

void KSIconController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    KS_ASSERT_MAIN_THREAD();
    _legibilitySettings = std::move(settings);
}

const std::shared_ptr<KSIconModel>& KSIconController::model() {
    KS_ASSERT_MAIN_THREAD();
    if (!_model) {
        _model = std::make_shared<KSIconModel>(KSDefaultIconModelStore::sharedInstance(),
                                               std::make_shared<HomeScreenApplicationDataSource>());
        _model->setDelegate(sharedFromThis<KSIconController>());
        _model->loadAllIcons();
        _model->layout();
    }
    return _model;
}

bool KSIconController::importIconState(const Value& iconState) {
    KS_ASSERT_MAIN_THREAD();
    _sendTunevaleNotification = false;
    const bool imported = model()->importState(iconState);
    if (imported) {
        _model->layout();
    }
    _sendTunevaleNotification = true;
    return imported;
}

bool KSIconController::isIconVisiblyRepresented(const std::shared_ptr<KSIcon>& icon) {
    KS_ASSERT_MAIN_THREAD();
    return icon && model()->rootFolder() && _model->rootFolder()->indexPathForIcon(*icon).has_value();
}

std::size_t KSIconController::maxListCountForFolders() const {
    // Read once: every folder is made with it.
    static const std::size_t count =
        std::max<std::size_t>(15, KSDefaults::localDefaults()->iconDefaults()->maxIconListCount());
    return count;
}

std::size_t KSIconController::maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const {
    const TKInterfaceOrientation portrait = TKInterfaceOrientation::Portrait;
    return folderClass == KSIconModelFolderClass::RootFolder
               ? gridCount(KSIconListView::iconRowsForInterfaceOrientation(portrait),
                           KSIconListView::iconColumnsForInterfaceOrientation(portrait))
               : gridCount(KSFolderIconListView::iconRowsForInterfaceOrientation(portrait),
                           KSFolderIconListView::iconColumnsForInterfaceOrientation(portrait));
}

std::size_t KSIconController::maxIconCountForDock() const {
    const TKInterfaceOrientation portrait = TKInterfaceOrientation::Portrait;
    return gridCount(KSDockIconListView::iconRowsForInterfaceOrientation(portrait),
                     KSDockIconListView::iconColumnsForInterfaceOrientation(portrait));
}

std::size_t KSIconController::maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const {
    return KSIconListView::iconRowsForInterfaceOrientation(static_cast<TKInterfaceOrientation>(orientation));
}

std::size_t KSIconController::maxColCountForListInRootFolderWithInterfaceOrientation(int orientation) const {
    return KSIconListView::iconColumnsForInterfaceOrientation(static_cast<TKInterfaceOrientation>(orientation));
}

std::shared_ptr<KSApplication>
KSIconController::iconModelApplicationWithBundleIdentifier(KSIconModel&, const std::string& bundleIdentifier) const {
    return KSApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
}

void KSIconController::didSaveIconState(KSIconModel& model) {
    if (&model == _model.get() && _sendTunevaleNotification) {
        SystemNotificationCenter::sharedInstance()->post(kIconStateChangedNotification);
    }
}
