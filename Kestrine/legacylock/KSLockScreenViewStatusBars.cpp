// The older lock screen's status bar: coloured by the legibility settings,
// white over the passcode page with dark content, and the fake bars that
// crossfade between the pages while the real bar is held still.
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
    // The main screen's width serves only until _layoutFakeStatusBars sets the frame again from
    // this view's own bounds.
    const Rect frame{Point{0, 0}, Size{TKScreen::mainScreen()->bounds().size.width, statusBarHeight()}};
    auto bar = std::make_shared<KSFakeStatusBarView>(frame, true);
    bar->setStyleRequest(currentStyleRequest(color, legibilityStyle));
    // The style request above takes a copy of the colour, and only this last use moves it; with
    // the two calls swapped, the request would get a null colour.
    bar->setForegroundColor(std::move(color));
    bar->setLegibilityStyle(legibilityStyle);
    bar->crossfadeTime(false, 0);
    // A new bar stays invisible until _updateFakeStatusBarsForPercentScrolled gives it an alpha
    // during a crossfade.
    bar->setAlpha(0);
    return bar;
}

// Draws the bar again at each post of the provider it takes its data from.
class FakeStatusBarRedraw final : public KSStatusBarStateObserver {
public:
    explicit FakeStatusBarRedraw(const std::shared_ptr<KSFakeStatusBarView>& bar) : _bar(bar) {}
    void statusBarStateProviderDidPostStatusBarDataWithActions(KSStatusBarStateProvider&, const TKStatusBarData&,
                                                               std::uint32_t) override {
        if (const auto bar = _bar.lock())
            bar->setNeedsDisplay();
    }

private:
    // Weak, so observing does not keep a dropped bar alive; a post that comes after the bar is
    // gone does nothing.
    std::weak_ptr<KSFakeStatusBarView> _bar;
};

void enableStatusBarTime(bool enabled) {
    if (const auto provider = KSShellServices::current().mainStatusBarStateProviderIfExists())
        provider->enableTime(enabled);
}

} // namespace

void KSLockScreenView::setStatusBarLegibilityEnabled(bool enabled) {
    if (enabled == _statusBarLegibilityEnabled)
        return;
    // Stored before the update, because both _effective methods read this flag to choose what the
    // real bar gets.
    _statusBarLegibilityEnabled = enabled;
    _updateStatusBarLegibility();
}

// Null while legibility is off or no settings are set. With style 2, the passcode page gives white
// and any other page gives the primary colour; other styles give the primary colour on every page.
std::shared_ptr<const TKColor> KSLockScreenView::_effectiveStatusBarColor() const {
    if (!_statusBarLegibilityEnabled || !_legibilitySettings)
        return nullptr;
    if (_legibilitySettings->style() == kDarkContentStyle && _currentPage == kPasscodePage)
        return TKColor::whiteColor();
    return _legibilitySettings->primaryColor();
}

// Follows the same conditions as _effectiveStatusBarColor, and the two must change together: where
// style 2 turns white on the passcode page, the style here drops to 0, while a style of 1 stays 1
// on both pages.
std::int64_t KSLockScreenView::_effectiveStatusBarLegibilityStyle() const {
    if (!_statusBarLegibilityEnabled || !_legibilitySettings)
        return 0;
    const std::int64_t style = _legibilitySettings->style();
    return style == kDarkContentStyle && _currentPage == kPasscodePage ? 0 : style;
}

// The result depends on _currentPage as well as on the settings, so it goes stale when the page
// changes and has to be applied again; _endCrossfadingFakeStatusBars does so once a crossfade is
// over.
void KSLockScreenView::_updateStatusBarLegibility() {
    auto& bar = TKStatusBar::applicationStatusBar();
    bar.setForegroundColor(_effectiveStatusBarColor(), false);
    bar.setLegibilityStyle(_effectiveStatusBarLegibilityStyle());
}

bool KSLockScreenView::_shouldCrossfadeStatusBarsForLegibility() const {
    const auto& bar = TKStatusBar::applicationStatusBar();
    return _legibilitySettings && _legibilitySettings->style() == kDarkContentStyle &&
           bar.style() != TKStatusBarStyleRequest::kOpaqueBlackStyle;
}

// Without a passcode view there is no second page to fade to. Otherwise either reason is enough:
// dark content whose colour must change between the pages, or a tablet whose delegate does not ask
// for the time in the status bar. A missing delegate counts as not asking.
bool KSLockScreenView::_shouldCrossfadeStatusBars() const {
    if (!_passcodeView)
        return false;
    if (_shouldCrossfadeStatusBarsForLegibility())
        return true;
    const auto delegate = this->delegate();
    return _isTablet() && !(delegate && delegate->wantsToShowStatusBarTime());
}

// Creates only the bars that are missing, so repeated calls keep the existing ones. The two page
// bars depend on dark content and the time bar on the tablet; with neither, all three are removed
// and released.
void KSLockScreenView::_addOrRemoveFakeStatusBars() {
    const bool dark = _legibilitySettings && _legibilitySettings->style() == kDarkContentStyle;
    if (!dark && !_isTablet()) {
        for (auto* bar : {&_fakeLockStatusBarView, &_fakePasscodeStatusBarView, &_fakeStatusBarWithTimeView}) {
            if (*bar)
                (*bar)->removeFromSuperview();
            *bar = nullptr;
        }
        return;
    }
    // The lock and passcode bars are created together and released together, so testing one
    // answers for both.
    if (!_fakeLockStatusBarView && dark) {
        _fakeLockStatusBarView = newFakeStatusBar(_legibilitySettings->primaryColor(), _legibilitySettings->style());
        _fakePasscodeStatusBarView = newFakeStatusBar(TKColor::whiteColor(), 0);
        addSubview(_fakeLockStatusBarView);
        addSubview(_fakePasscodeStatusBarView);
    }
    if (!_fakeStatusBarWithTimeView && _isTablet()) {
        // The shell's own provider cloaks the time during a crossfade; this
        // bar's provider keeps it.
        _fakeStatusBarWithTimeView = newFakeStatusBar(TKColor::whiteColor(), 0);
        _fakeStatusBarStateProvider = KSLockScreenFakeStatusBarStateProvider::provider();
        _fakeStatusBarRedraw = std::make_shared<FakeStatusBarRedraw>(_fakeStatusBarWithTimeView);
        _fakeStatusBarStateProvider->addStatusBarStateObserver(_fakeStatusBarRedraw);
        // The bar's data source holds the provider weakly, so the bar does not prolong its life;
        // once the provider is gone, the bar falls back to the shared status bar data.
        const std::weak_ptr<KSLockScreenFakeStatusBarStateProvider> weakProvider = _fakeStatusBarStateProvider;
        _fakeStatusBarWithTimeView->setDataSource([weakProvider] {
            const auto provider = weakProvider.lock();
            return provider ? provider->statusBarData() : TKStatusBarView::statusBarData();
        });
        _fakeStatusBarWithTimeView->setShowsOnlyCenterItems(true);
        addSubview(_fakeStatusBarWithTimeView);
    }
}

void KSLockScreenView::_layoutFakeStatusBars() {
    const Rect frame{Point{0, 0}, Size{bounds().size.width, statusBarHeight()}};
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView, _fakeStatusBarWithTimeView}) {
        if (bar)
            bar->setFrame(frame);
    }
}

void KSLockScreenView::_beginCrossfadingFakeStatusBars() {
    if (!_shouldCrossfadeStatusBars())
        return;
    // The real bar is hidden only when the page bars replace it for legibility. On a tablet that
    // crossfades just for the time, it stays visible. An assertion already held is kept, so a
    // second begin does not stack another.
    if (_shouldCrossfadeStatusBarsForLegibility() && !_hideStatusBarAssertion)
        _hideStatusBarAssertion =
            std::make_shared<KSAppStatusBarSettingsAssertion>(true, kHideStatusBarLevel, kHideStatusBarReason);
    // The application's bar may have changed style since these were created, so each request is
    // rebuilt with the current style while keeping its own colour and legibility style.
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView, _fakeStatusBarWithTimeView}) {
        if (bar) {
            const auto& request = bar->styleRequest();
            bar->setStyleRequest(currentStyleRequest(request ? request->foregroundColor() : nullptr,
                                                     request ? request->legibilityStyle() : 0));
        }
    }
    // This assertion also marks a crossfade as running: the update and end methods return early
    // without it, so it must exist before the update at the end of this method.
    if (!_statusBarAssertion)
        _statusBarAssertion = std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(kStatusBarAssertionReason);
    if (_isTablet()) {
        enableStatusBarTime(false);
        _hideTimeOfPageFakeStatusBars();
        if (_fakeStatusBarWithTimeView) {
            _fakeStatusBarWithTimeView->setShowsOnlyCenterItems(true);
            _fakeStatusBarWithTimeView->crossfadeTime(true, 0);
        }
    }
    _updateFakeStatusBarsForPercentScrolled(_percentScrolled());
}

// The percentage runs from 0 on the main page to 1 on the passcode page. At 0.25 the lock bar has
// alpha 0.75, and the passcode and time bars have 0.25.
void KSLockScreenView::_updateFakeStatusBarsForPercentScrolled(double percentage) {
    if (!_statusBarAssertion)
        return;
    if (_fakeLockStatusBarView) {
        _fakeLockStatusBarView->setAlpha(1 - percentage);
        // Needs no null check of its own, since this bar exists whenever the lock bar does.
        _fakePasscodeStatusBarView->setAlpha(percentage);
    }
    if (_isTablet()) {
        if (_fakeStatusBarWithTimeView)
            _fakeStatusBarWithTimeView->setAlpha(percentage);
        enableStatusBarTime(false);
        _hideTimeOfPageFakeStatusBars();
    }
}

void KSLockScreenView::_hideTimeOfPageFakeStatusBars() {
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView}) {
        if (bar)
            bar->crossfadeTime(false, 0);
    }
}

// Does nothing unless a crossfade was begun, so a repeated end is harmless.
void KSLockScreenView::_endCrossfadingFakeStatusBars() {
    if (!_statusBarAssertion)
        return;
    for (const auto& bar : {_fakeLockStatusBarView, _fakePasscodeStatusBarView}) {
        if (bar)
            bar->setAlpha(0);
    }
    // Applied while the assertions are still held, so the real bar already has the settled page's
    // colour when they are released.
    _updateStatusBarLegibility();
    _statusBarAssertion->invalidate();
    _statusBarAssertion = nullptr;
    if (_isTablet()) {
        const auto delegate = this->delegate();
        // Turns the time back on for the passcode page, or on the main page only if the delegate
        // wants it there; otherwise it stays off.
        enableStatusBarTime(_currentPage == kPasscodePage || (delegate && delegate->wantsToShowStatusBarTime()));
    }
    if (_hideStatusBarAssertion)
        _hideStatusBarAssertion->invalidate();
    _hideStatusBarAssertion = nullptr;
    // The time bar is left out of the loop above and keeps its alpha for another 0.15 seconds, so
    // it still covers the moment when the real bar's time is switched back. The weak capture lets
    // the bar be released before the delay ends.
    if (_isTablet() && _fakeStatusBarWithTimeView) {
        const std::weak_ptr<KSFakeStatusBarView> weakBar = _fakeStatusBarWithTimeView;
        DispatchQueue::main()->after(kTimeBarFadeDelay, [weakBar] {
            if (const auto bar = weakBar.lock())
                bar->setAlpha(0);
        });
    }
}
