#include "legacylock/KSLockScreenStatusBars.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewDelegate.h"
#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSLockScreenFakeStatusBarStateProvider.h"
#include "statusbar/KSMainStatusBarStateProvider.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"

namespace {

constexpr std::int64_t kDarkContentStyle = 2;
constexpr unsigned kHideStatusBarLevel = 5;
constexpr const char* kHideStatusBarReason = "-[KSLockScreenView _beginCrossfadingFakeStatusBars]";
constexpr const char* kStatusBarAssertionReason = "KSLockScreenView";
constexpr double kTimeBarFadeDelay = 0.15;

double statusBarHeight() {
    const auto& bar = TKStatusBar::applicationStatusBar();
    return TKStatusBar::heightForStyleOrientation(bar.style(), TKInterfaceOrientation::Portrait);
}

std::shared_ptr<const TKStatusBarStyleRequest> currentStyleRequest(std::shared_ptr<const TKColor> color,
                                                                   std::int64_t legibilityStyle) {
    return std::make_shared<const TKStatusBarStyleRequest>(TKStatusBar::applicationStatusBar().style(), false,
                                                           legibilityStyle, std::move(color));
}

// A bar that stands in for the real one while the pages crossfade: it draws
// the live items in `color` with the shadow of `legibilityStyle`.
std::shared_ptr<KSFakeStatusBarView> newFakeStatusBar(std::shared_ptr<const TKColor> color,
                                                      std::int64_t legibilityStyle) {
    const Rect frame{Point{0, 0}, Size{TKScreen::mainScreen()->bounds().size.width, statusBarHeight()}};
    auto bar = std::make_shared<KSFakeStatusBarView>(frame, true);
    bar->setStyleRequest(currentStyleRequest(color, legibilityStyle));
    bar->setForegroundColor(std::move(color));
    bar->setLegibilityStyle(legibilityStyle);
    bar->crossfadeTime(false, 0);
    bar->setAlpha(0);
    return bar;
}

// Draws the bar again at each post of the provider it takes its data from.
class FakeStatusBarRedraw final : public KSStatusBarStateObserver {
public:
    explicit FakeStatusBarRedraw(const std::shared_ptr<KSFakeStatusBarView>& bar) : _bar(bar) {}
    void statusBarStateProviderDidPostStatusBarDataWithActions(KSStatusBarStateProvider&,
                                                               const TKStatusBarData&,
                                                               std::uint32_t) override {
        if (const auto bar = _bar.lock())
            bar->setNeedsDisplay();
    }

private:
    std::weak_ptr<KSFakeStatusBarView> _bar;
};

void enableStatusBarTime(bool enabled) {
    if (const auto provider = KSShellServices::current().statusBar().mainStatusBarStateProviderIfExists())
        provider->enableTime(enabled);
}

} // namespace

KSLockScreenStatusBars::KSLockScreenStatusBars(KSLockScreenView& view) : _view(view) {}

KSLockScreenStatusBars::~KSLockScreenStatusBars() {
    if (_statusBarAssertion)
        _statusBarAssertion->invalidate();
    if (_hideStatusBarAssertion)
        _hideStatusBarAssertion->invalidate();
}

void KSLockScreenStatusBars::setStatusBarLegibilityEnabled(bool enabled) {
    if (enabled == _legibilityEnabled)
        return;
    _legibilityEnabled = enabled;
    updateStatusBarLegibility();
}

std::shared_ptr<const TKColor> KSLockScreenStatusBars::_effectiveColor() const {
    const auto& settings = _view.legibilitySettings();
    if (!_legibilityEnabled || !settings)
        return nullptr;
    if (settings->style() == kDarkContentStyle && _view.currentPage() == KSLockScreenView::kPasscodePage)
        return TKColor::whiteColor();
    return settings->primaryColor();
}

std::int64_t KSLockScreenStatusBars::_effectiveLegibilityStyle() const {
    const auto& settings = _view.legibilitySettings();
    if (!_legibilityEnabled || !settings)
        return 0;
    const std::int64_t style = settings->style();
    return style == kDarkContentStyle && _view.currentPage() == KSLockScreenView::kPasscodePage ? 0 : style;
}

void KSLockScreenStatusBars::updateStatusBarLegibility() {
    auto& bar = TKStatusBar::applicationStatusBar();
    bar.setForegroundColor(_effectiveColor(), false);
    bar.setLegibilityStyle(_effectiveLegibilityStyle());
}

bool KSLockScreenStatusBars::_shouldCrossfadeForLegibility() const {
    const auto& bar = TKStatusBar::applicationStatusBar();
    const auto& settings = _view.legibilitySettings();
    return settings && settings->style() == kDarkContentStyle &&
           bar.style() != TKStatusBarStyleRequest::kOpaqueBlackStyle;
}

bool KSLockScreenStatusBars::_shouldCrossfade() const {
    if (!_view.passcodeView())
        return false;
    if (_shouldCrossfadeForLegibility())
        return true;
    const auto delegate = _view.delegate();
    return KSDeviceIsTablet() && !(delegate && delegate->wantsToShowStatusBarTime());
}

void KSLockScreenStatusBars::addOrRemoveFakeStatusBars() {
    const auto& settings = _view.legibilitySettings();
    const bool dark = settings && settings->style() == kDarkContentStyle;
    if (!dark && !KSDeviceIsTablet()) {
        for (auto* bar :
             {&_fakeLockStatusBarView, &_fakePasscodeStatusBarView, &_fakeStatusBarWithTimeView}) {
            if (*bar)
                (*bar)->removeFromSuperview();
            *bar = nullptr;
        }
        return;
    }
    if (!_fakeLockStatusBarView && dark) {
        _fakeLockStatusBarView = newFakeStatusBar(settings->primaryColor(), settings->style());
        _fakePasscodeStatusBarView = newFakeStatusBar(TKColor::whiteColor(), 0);
        _view.addSubview(_fakeLockStatusBarView);
        _view.addSubview(_fakePasscodeStatusBarView);
    }
    if (!_fakeStatusBarWithTimeView && KSDeviceIsTablet()) {
        // The shell's own provider cloaks the time during a crossfade; this
        // bar's provider keeps it.
        _fakeStatusBarWithTimeView = newFakeStatusBar(TKColor::whiteColor(), 0);
        _fakeStatusBarStateProvider = KSLockScreenFakeStatusBarStateProvider::provider();
        _fakeStatusBarRedraw = std::make_shared<FakeStatusBarRedraw>(_fakeStatusBarWithTimeView);
        _fakeStatusBarStateProvider->addStatusBarStateObserver(_fakeStatusBarRedraw);
        const std::weak_ptr<KSLockScreenFakeStatusBarStateProvider> weakProvider =
            _fakeStatusBarStateProvider;
        _fakeStatusBarWithTimeView->setDataSource([weakProvider] {
            const auto provider = weakProvider.lock();
            return provider ? provider->statusBarData() : TKStatusBarView::statusBarData();
        });
        _fakeStatusBarWithTimeView->setShowsOnlyCenterItems(true);
        _view.addSubview(_fakeStatusBarWithTimeView);
    }
}

void KSLockScreenStatusBars::layoutFakeStatusBars() {
    const Rect frame{Point{0, 0}, Size{_view.bounds().size.width, statusBarHeight()}};
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView, _fakeStatusBarWithTimeView}) {
        if (bar)
            bar->setFrame(frame);
    }
}

void KSLockScreenStatusBars::beginCrossfadingFakeStatusBars(double percentScrolled) {
    if (!_shouldCrossfade())
        return;
    if (_shouldCrossfadeForLegibility() && !_hideStatusBarAssertion)
        _hideStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, kHideStatusBarLevel,
                                                                                    kHideStatusBarReason);
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView, _fakeStatusBarWithTimeView}) {
        if (bar) {
            const auto& request = bar->styleRequest();
            bar->setStyleRequest(currentStyleRequest(request ? request->foregroundColor() : nullptr,
                                                     request ? request->legibilityStyle() : 0));
        }
    }
    if (!_statusBarAssertion)
        _statusBarAssertion =
            std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(kStatusBarAssertionReason);
    if (KSDeviceIsTablet()) {
        enableStatusBarTime(false);
        _hideTimeOfPageFakeStatusBars();
        if (_fakeStatusBarWithTimeView) {
            _fakeStatusBarWithTimeView->setShowsOnlyCenterItems(true);
            _fakeStatusBarWithTimeView->crossfadeTime(true, 0);
        }
    }
    updateFakeStatusBarsForPercentScrolled(percentScrolled);
}

void KSLockScreenStatusBars::updateFakeStatusBarsForPercentScrolled(double percentage) {
    if (!_statusBarAssertion)
        return;
    if (_fakeLockStatusBarView) {
        _fakeLockStatusBarView->setAlpha(1 - percentage);
        _fakePasscodeStatusBarView->setAlpha(percentage);
    }
    if (KSDeviceIsTablet()) {
        if (_fakeStatusBarWithTimeView)
            _fakeStatusBarWithTimeView->setAlpha(percentage);
        enableStatusBarTime(false);
        _hideTimeOfPageFakeStatusBars();
    }
}

void KSLockScreenStatusBars::_hideTimeOfPageFakeStatusBars() {
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView}) {
        if (bar)
            bar->crossfadeTime(false, 0);
    }
}

void KSLockScreenStatusBars::endCrossfadingFakeStatusBars() {
    if (!_statusBarAssertion)
        return;
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView}) {
        if (bar)
            bar->setAlpha(0);
    }
    updateStatusBarLegibility();
    _statusBarAssertion->invalidate();
    _statusBarAssertion = nullptr;
    if (KSDeviceIsTablet()) {
        const auto delegate = _view.delegate();
        enableStatusBarTime(_view.currentPage() == KSLockScreenView::kPasscodePage ||
                            (delegate && delegate->wantsToShowStatusBarTime()));
    }
    if (_hideStatusBarAssertion)
        _hideStatusBarAssertion->invalidate();
    _hideStatusBarAssertion = nullptr;
    if (KSDeviceIsTablet() && _fakeStatusBarWithTimeView) {
        const std::weak_ptr<KSFakeStatusBarView> weakBar = _fakeStatusBarWithTimeView;
        DispatchQueue::main()->after(kTimeBarFadeDelay, [weakBar] {
            if (const auto bar = weakBar.lock())
                bar->setAlpha(0);
        });
    }
}
