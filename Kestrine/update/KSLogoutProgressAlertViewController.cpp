#include "update/KSLogoutProgressAlertViewController.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "update/KSLogoutDebugBlockingViewController.h"
#include "update/KSLogoutProgressAlertView.h"
#include "update/KSLogoutProgressDataSource.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "base/KSDefaults.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

// The alert's legibility: light content over the wallpaper.
constexpr std::int64_t kLegibilityStyle = 1;

} // namespace

KSLogoutProgressAlertViewController::KSLogoutProgressAlertViewController(CNContact user)
    : _user(std::move(user)) {}

void KSLogoutProgressAlertViewController::setDataSource(
    const std::shared_ptr<KSLogoutProgressDataSource>& dataSource) {
    if (_dataSource.lock() == dataSource)
        return;
    _dataSource = dataSource;
    _updateData();
}

void KSLogoutProgressAlertViewController::prepareForRestart() {
    if (_debugTasksViewController) {
        if (const auto debugView = _debugTasksViewController->viewIfLoaded())
            debugView->setHidden(true);
    }
    if (_progressView)
        _progressView->setProgressVisible(false);
}

bool KSLogoutProgressAlertViewController::_supportsDebugUI() const {
    const auto dataSource = _dataSource.lock();
    return !KSShellServices::current()
                .base().localDefaults()
                ->multiUserDefaults()
                ->disablesInternalDebugBlockingTasksUI() &&
           SWPlatform::sharedInstance()->isInternalInstall() && dataSource &&
           dataSource
               ->debugBlockingTasksForLogoutProgressAlertViewController(
                   std::const_pointer_cast<KSLogoutProgressAlertViewController>(
                       sharedFromThis<const KSLogoutProgressAlertViewController>()))
               .has_value();
}

void KSLogoutProgressAlertViewController::_updateDebugTasksViewControllerSizeFromSize(const Size& size) {
    if (_debugTasksViewController)
        _debugTasksViewController->view()->setFrame(Rect::make(0, 0, size.width / 2, size.height));
}

void KSLogoutProgressAlertViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    KSAlert::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    _updateDebugTasksViewControllerSizeFromSize(size);
}

std::shared_ptr<KSAlertView> KSLogoutProgressAlertViewController::alertDisplayViewWithSize(const Size& size) {
    if (_progressView) {
        Rect frame = _progressView->frame();
        frame.size = size;
        _progressView->setFrame(frame);
        _updateDebugTasksViewControllerSizeFromSize(size);
        return _progressView;
    }
    _progressView = KSLogoutProgressAlertView::withFrame(Rect{{0, 0}, size});
    _progressView->setUserContact(_user);
    _progressView->setBackgroundColor(TKColor::clearColor());
    if (_supportsDebugUI())
        _debugTasksViewController = std::make_shared<KSLogoutDebugBlockingViewController>();
    _updateData();
    _updateLegibility();
    return _progressView;
}

std::int64_t KSLogoutProgressAlertViewController::statusBarStyle() const {
    const std::int64_t style = _legibilitySettings()->style();
    return style == 0 || style == 1 ? 1 : 0;
}

void KSLogoutProgressAlertViewController::activate() {
    KSAlert::activate();
    if (const auto cover = KSShellServices::current().lock().lockScreenManager()->foyerOutsideParties())
        cover->registerExternalBehaviorProvider(_self());
    if (_debugTasksViewController && _progressView) {
        if (_debugTasksViewController->parentViewController().get() != this) {
            addChildViewController(_debugTasksViewController);
            _progressView->addSubview(_debugTasksViewController->view());
            _debugTasksViewController->didMoveToParentViewController(_self());
        }
        _updateDebugTasksViewControllerSizeFromSize(_progressView->frame().size);
    }
    KSShellServices::current().statusBar().mainStatusBarStateProvider()->disableStatusBarItemRequestor(
        kPersonNameStatusBarItem, _self());
    setWallpaperTunnelActive(true);
}

void KSLogoutProgressAlertViewController::deactivate() {
    KSAlert::deactivate();
    if (const auto cover = KSShellServices::current().lock().lockScreenManager()->foyerOutsideParties())
        cover->unregisterExternalBehaviorProvider(_self());
    KSShellServices::current().statusBar().mainStatusBarStateProvider()->enableStatusBarItemRequestor(
        kPersonNameStatusBarItem, _self());
}

KSFoyerParticipantState KSLogoutProgressAlertViewController::participantState() const {
    return KSWorkspaceActiveAlert().get() == this ? KSFoyerParticipantState::Active
                                                  : KSFoyerParticipantState::Inactive;
}

std::shared_ptr<const TKLegibilitySettings> KSLogoutProgressAlertViewController::_legibilitySettings() {
    static const auto settings =
        std::make_shared<const TKLegibilitySettings>(kLegibilityStyle, TKColor::whiteColor());
    return settings;
}

void KSLogoutProgressAlertViewController::_updateLegibility() {
    if (_progressView)
        _progressView->setLegibilitySettings(_legibilitySettings());
}

void KSLogoutProgressAlertViewController::_updateData() {
    const auto dataSource = _dataSource.lock();
    if (_progressView && dataSource)
        _progressView->setPendingApplications(
            dataSource->pendingApplicationsForLogoutProgressAlertViewController(_self()));
    if (_debugTasksViewController && dataSource && _supportsDebugUI())
        _debugTasksViewController->setDebugBlockingTasks(
            dataSource->debugBlockingTasksForLogoutProgressAlertViewController(_self()).value_or(Value()));
}
