/*
 * Holds the look of the application's status bar and passes it on to a window and view that are
 * made only when first asked for. Setters store their value and then push the state to the view if
 * there is one, so whatever is set earlier takes effect when the window is made. Changes of
 * height, by style or by hiding, are announced through the notification center. The static
 * functions work out heights and override styles without touching the bar's state.
 */
#include "toolkit/TKStatusBar.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarAnimationParameters.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKStatusBarWindow.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <array>

namespace {

// Styles 400 to 499 are the car screen's bar, a strip standing along the
// screen's driver's edge: its height is the strip's width.
constexpr long kFirstCarStyle = 400;
constexpr long kLastCarStyle = 499;
constexpr double kCarStripWidth = 44;

} // namespace

TKStatusBar& TKStatusBar::applicationStatusBar() {
    // The registry's pointer keeps the bar alive behind this reference. After the singletons are
    // reset, a reference kept from before no longer names the application's bar.
    return *SharedInstance<TKStatusBar>::get([] { return std::make_shared<TKStatusBar>(); });
}

Rect TKStatusBar::standardWindowFrame(TKInterfaceOrientation orientation) {
    const auto screen = TKScreen::mainScreen();
    // Without a main screen the frame has no width but keeps its height.
    const double width = screen ? TKSizeForInterfaceOrientation(screen->bounds().size, orientation).width : 0;
    return Rect::make(0, 0, width, kDefaultHeight);
}

TKInterfaceOrientation TKStatusBar::orientation() const {
    return _statusBarWindow ? _statusBarWindow->orientation() : TKInterfaceOrientation::Portrait;
}

Rect TKStatusBar::windowFrame() const {
    // Once there is a window its own frame counts, since a turn can change it while _windowFrame
    // keeps the last frame that was set.
    return _statusBarWindow ? _statusBarWindow->interfaceFrame() : _windowFrame;
}

const std::shared_ptr<TKStatusBarWindow>& TKStatusBar::statusBarWindow() {
    if (!_statusBarWindow) {
        _statusBarWindow = std::make_shared<TKStatusBarWindow>(_windowFrame);
        _statusBarWindow->setWindowLevel(_windowLevel);
        _statusBarView = std::make_shared<TKStatusBarView>(Rect{{0, 0}, _windowFrame.size}, true);
        _statusBarView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        // Needs _statusBarView assigned first, as it returns early without a view. This is where
        // an alpha, style or colour set before the window existed reaches the screen.
        _updateStatusBarView();
        _statusBarWindow->addSubview(_statusBarView);
    }
    return _statusBarWindow;
}

void TKStatusBar::setAlpha(double alpha) {
    _alpha = alpha;
    _updateStatusBarView();
}

void TKStatusBar::setHidden(bool hidden) {
    const bool changed = hidden != _hidden;
    _hidden = hidden;
    _updateStatusBarView();
    // Setting the same value again posts nothing. Suppression silences only the notification; the
    // view is hidden or shown all the same.
    if (changed && !_suppressesHiddenSideEffects) {
        _postHeightDidChange(0.0);
    }
}

void TKStatusBar::_postHeightDidChange(double duration) {
    NotificationCenter::defaultCenter()->post(kHeightDidChangeNotification, nullptr,
                                              Value{{kHeightChangeDurationKey, duration}});
}

void TKStatusBar::setStyle(long style, int animation) {
    // Taken before _style is overwritten, to compare heights. In portrait, going from style 0 to
    // 200 changes 20 to 40 and posts; in landscape both are 20 and nothing is posted, nor is it
    // between 200 and 201.
    const double oldHeight = heightForStyleOrientation(_style, orientation());
    _style = style;
    _styleAnimation = animation;
    _updateStatusBarView();
    if (heightForStyleOrientation(style, orientation()) != oldHeight) {
        _postHeightDidChange(animation != 0 ? TKStatusBarAnimationParameters::kDefaultDuration : 0.0);
    }
}

void TKStatusBar::setForegroundColor(std::shared_ptr<const TKColor> color, bool animated) {
    _foregroundColor = std::move(color);
    _foregroundColorAnimated = animated;
    _updateStatusBarView();
}

void TKStatusBar::setLegibilityStyle(std::int64_t style) {
    _legibilityStyle = style;
    _updateStatusBarView();
}

std::shared_ptr<const TKStatusBarStyleRequest> TKStatusBar::styleRequest() const {
    return std::make_shared<const TKStatusBarStyleRequest>(_style, false, _legibilityStyle, _foregroundColor);
}

// Pushes the whole look rather than the one changed value, so every setter can share it. With no
// view yet it does nothing, and the fields keep the values for later.
void TKStatusBar::_updateStatusBarView() {
    if (!_statusBarView) {
        return;
    }
    _statusBarView->setAlpha(_alpha);
    _statusBarView->setHidden(_hidden);
    _statusBarView->requestStyle(_style);
    _statusBarView->setForegroundColor(_foregroundColor);
    _statusBarView->setLegibilityStyle(_legibilityStyle);
}

void TKStatusBar::setWindowLevel(double level) {
    _windowLevel = level;
    if (_statusBarWindow) {
        _statusBarWindow->setWindowLevel(level);
    }
}

void TKStatusBar::setWindowFrame(const Rect& frame) {
    _windowFrame = frame;
    // Counts calls, including those that set an equal frame.
    ++_windowFrameChangeCount;
    if (_statusBarWindow) {
        _statusBarWindow->setInterfaceFrame(frame);
    }
}

namespace {

struct StyleOverrideStyle {
    std::uint32_t styleOverride;
    long style;
};

// The order of the rows is the priority, since the lookup stops at the first match. Rows run from
// the lowest bit up; the style numbers do not follow that order (256 gives 210, 512 gives 209).
constexpr std::array<StyleOverrideStyle, 14> kStyleOverrideStyles{{
    {TKStatusBar::kStyleOverrideInCall, 200},
    {TKStatusBar::kStyleOverrideInCallHeld, 201},
    {TKStatusBar::kStyleOverrideRecording, 202},
    {TKStatusBar::kStyleOverrideTethering, 203},
    {TKStatusBar::kStyleOverrideScreenRecording, 204},
    {TKStatusBar::kStyleOverrideNavigation, 205},
    {TKStatusBar::kStyleOverrideNavigationPaused, 206},
    {TKStatusBar::kStyleOverrideHearingAid, 207},
    {TKStatusBar::kStyleOverrideAssistantEyesFree, 210},
    {TKStatusBar::kStyleOverrideDiagnostics, 209},
    {TKStatusBar::kStyleOverrideDiagnosticsApplication, 211},
    {TKStatusBar::kStyleOverrideBackgroundLocation, 208},
    {TKStatusBar::kStyleOverrideEmergencySOS, 212},
    {TKStatusBar::kStyleOverrideScreenSharing, 213},
}};

// Built from the table at compile time, so the two lists cannot drift apart. Its static storage
// keeps the span from allStyleOverrides valid.
constexpr std::array<std::uint32_t, kStyleOverrideStyles.size()> kAllStyleOverrides = [] {
    std::array<std::uint32_t, kStyleOverrideStyles.size()> overrides{};
    for (std::size_t index = 0; index < overrides.size(); ++index) {
        overrides[index] = kStyleOverrideStyles[index].styleOverride;
    }
    return overrides;
}();

} // namespace

std::span<const std::uint32_t> TKStatusBar::allStyleOverrides() {
    return kAllStyleOverrides;
}

long TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(long requestedStyle, std::uint32_t styleOverrides) {
    // Overrides 12, which is 4 and 8 together, give style 202, because the row for 4 comes first.
    // Bits without a row are ignored, so a mask of only such bits returns the requested style.
    for (const auto& entry : kStyleOverrideStyles) {
        if ((styleOverrides & entry.styleOverride) != 0) {
            return entry.style;
        }
    }
    return requestedStyle;
}

double TKStatusBar::heightForStyleOrientation(long style, TKInterfaceOrientation orientation) {
    const bool portrait =
        orientation == TKInterfaceOrientation::Portrait || orientation == TKInterfaceOrientation::PortraitUpsideDown;
    // Car styles have one size in every orientation, so they are settled before the portrait test.
    if (style >= kFirstCarStyle && style <= kLastCarStyle) {
        return kCarStripWidth;
    }
    // Style 205 is 40 points high in portrait and 20 in landscape; style 300 is past the
    // double-height range and is 20 in both.
    return isDoubleHeightStyle(style) && portrait ? kDoubleHeight : kDefaultHeight;
}
