#include "update/KSLogoutProgressAlertViewController.h"

#include "cover/KSFoyerViewController.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "update/KSLogoutProgressAlertView.h"
#include "update/KSLogoutProgressDataSource.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "graphics/TKColor.h"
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
    if (_progressView)
        _progressView->setProgressVisible(false);
}

std::shared_ptr<KSAlertView> KSLogoutProgressAlertViewController::alertDisplayViewWithSize(const Size& size) {
    if (_progressView) {
        Rect frame = _progressView->frame();
        frame.size = size;
        _progressView->setFrame(frame);
        return _progressView;
    }
    _progressView = KSLogoutProgressAlertView::withFrame(Rect{{0, 0}, size});
    _progressView->setUserContact(_user);
    _progressView->setBackgroundColor(TKColor::clearColor());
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
    if (const auto cover = KSLockScreenManager::sharedInstance()->foyerViewController())
        cover->registerExternalBehaviorProvider(_self());
    KSMainStatusBarStateProvider::sharedInstance()->disableStatusBarItemRequestor(kPersonNameStatusBarItem,
                                                                                  _self());
    setWallpaperTunnelActive(true);
}

void KSLogoutProgressAlertViewController::deactivate() {
    KSAlert::deactivate();
    if (const auto cover = KSLockScreenManager::sharedInstance()->foyerViewController())
        cover->unregisterExternalBehaviorProvider(_self());
    KSMainStatusBarStateProvider::sharedInstance()->enableStatusBarItemRequestor(kPersonNameStatusBarItem,
                                                                                 _self());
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
}
