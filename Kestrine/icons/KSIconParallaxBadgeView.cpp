#include "icons/KSIconParallaxBadgeView.h"

#include "base/KSShellServices.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "kestrinefoundation/KSFParallaxApplication.h"
#include "kestrinefoundation/KSFParallaxSettings.h"

const std::shared_ptr<const KSIconBadgeViewClass>& KSIconParallaxBadgeViewClass::badgeViewClass() {
    static const std::shared_ptr<const KSIconBadgeViewClass> shared = std::make_shared<KSIconParallaxBadgeViewClass>();
    return shared;
}

KSViewClass KSIconParallaxBadgeViewClass::viewClass() const {
    return KSViewClass::of<KSIconParallaxBadgeView>();
}

KSIconParallaxBadgeView::KSIconParallaxBadgeView()
    : KSIconBadgeView(KSIconParallaxBadgeViewClass::badgeViewClass()),
      _parallaxSettings(KSShellServices::current()
                            .settings().prototypeController()
                            ->rootSettings()
                            ->parallaxSettings()
                            ->iconBadgeSettings()) {}

KSIconParallaxBadgeView::~KSIconParallaxBadgeView() {
    if (_observingSettings) {
        _parallaxSettings->removeKeyObserver(this);
    }
}

void KSIconParallaxBadgeView::didMoveToSuperview() {
    KSIconBadgeView::didMoveToSuperview();
    if (_observingSettings || !superview()) {
        return;
    }
    _observingSettings = true;
    _parallaxSettings->addKeyObserver(sharedFromThis<KSIconParallaxBadgeView>());
    _applyParallaxSettings();
}

void KSIconParallaxBadgeView::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                         const std::string&) {
    if (settings == _parallaxSettings) {
        _applyParallaxSettings();
    }
}

void KSIconParallaxBadgeView::_applyParallaxSettings() {
    KSFApplyParallaxSettingsToView(*_parallaxSettings, sharedFromThis<KSIconParallaxBadgeView>());
}
