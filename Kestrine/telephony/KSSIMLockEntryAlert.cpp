#include "telephony/KSSIMLockEntryAlert.h"

#include "applications/KSDeactivationSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "telephony/KSSIMLockEntryAlertView.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSSIMLockPUKEntryAlertView.h"

#include "sillwork/SWSettingFlag.h"

std::shared_ptr<KSAlertView> KSSIMLockEntryAlert::alertDisplayViewWithSize(const Size& size) {
    const Rect frame{{0, 0}, size};
    const auto languageCode = KSShellServices::current().telephony().simLockManager()->languageCode();
    std::shared_ptr<KSSIMLockEntryAlertView> view;
    if (status() == KSSIMStatusPUKLocked) {
        view = KSSIMLockPUKEntryAlertView::withFrameLanguageCode(frame, languageCode);
    } else {
        view = KSSIMLockEntryAlertView::withFrameLanguageCode(frame, languageCode);
    }
    view->setFrame(frame);
    return view;
}

void KSSIMLockEntryAlert::deactivate() {
    KSAlert::deactivate();
    if (SWSettingFlagIsYes(flagForDeactivationSetting(kKSDeactivationSettingAlertEventOnly))) {
        return;
    }
    if (const auto manager = KSShellServices::current().telephony().simLockManagerIfExists()) {
        manager->lockEntryAlertDismissed(this);
    }
}

std::shared_ptr<KSSIMLockEntryAlertView> KSSIMLockEntryAlert::lockEntryView() const {
    return std::dynamic_pointer_cast<KSSIMLockEntryAlertView>(display());
}

std::int64_t KSSIMLockEntryAlert::status() const {
    if (_status == 0) {
        _status = KSShellServices::current().telephony().simLockManager()->status();
    }
    return _status;
}

bool KSSIMLockEntryAlert::forcesPortraitOrientation() const {
    return !KSDeviceIsTablet();
}

bool KSSIMLockEntryAlert::shouldAutorotate() const {
    return forcesPortraitOrientation() ? false : KSAlert::shouldAutorotate();
}

TKInterfaceOrientation KSSIMLockEntryAlert::preferredInterfaceOrientationForPresentation() const {
    return forcesPortraitOrientation() ? TKInterfaceOrientation::Portrait
                                        : KSAlert::preferredInterfaceOrientationForPresentation();
}

TKInterfaceOrientationMask KSSIMLockEntryAlert::supportedInterfaceOrientations() const {
    return forcesPortraitOrientation() ? TKInterfaceOrientationMaskPortrait
                                        : KSAlert::supportedInterfaceOrientations();
}
