#include "banners/KSBannerController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBannerController> KSBannerController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBannerController>::get([] { return std::make_shared<KSBannerController>(); });
}

std::shared_ptr<KSBannerController> KSBannerController::sharedInstanceIfExists() {
    return SharedInstance<KSBannerController>::ifExists();
}

void KSBannerController::_noteBannerShownModalBusy(bool modal, bool busy) {
    KS_ASSERT_MAIN_THREAD();
    _showingBanner = true;
    _modal = modal;
    _busy = busy;
}

void KSBannerController::dismissBannerWithAnimationReasonForceEvenIfBusy(bool, std::int64_t reason,
                                                                        bool forceEvenIfBusy) {
    KS_ASSERT_MAIN_THREAD();
    if (!_showingBanner || (_busy && !forceEvenIfBusy)) {
        return;
    }
    NotificationCenter::defaultCenter()->post(kWillDismissBulletinNotification, sharedFromThis<KSBannerController>());
    _showingBanner = false;
    _modal = false;
    _busy = false;
    _lastDismissReason = reason;
}
