/*
 * Builds a banner with a suggested application's name, the reason for the suggestion and an
 * optional icon. withFrame constructs the view and then calls _install, which creates the content
 * view, labels and icon that layout and the configure methods work on. _usesFakeBlur chooses
 * between a wallpaper effect view and a backdrop view, for the banner and its icon alike, and
 * setUsesFakeBlur swaps them in place. Two text functions turn the suggestion into the title and
 * the reason, where the first matching case wins.
 */
#include "switcher/KSSwitcherAppSuggestionBottomBannerView.h"

#include "base/KSShellServices.h"
#include "switcher/KSFirstWakeGreeting.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "foundation/Date.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFVibrantSettings.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"

#include <cmath>

namespace {

// The wallpaper styles of the resting banner and of its icon's background.
constexpr KSWallpaperStyle kLightTintedBlurStyle = 12;
constexpr KSWallpaperStyle kSwitcherBackgroundLightTintedBlurStyle = 27;
constexpr std::int64_t kBannerBackdropStyle = 2060;
// The caption text.
constexpr double kCaptionFontSize = 12;

std::string localized(std::string_view key) { return KSIconLocalizedString(key); }

// Null stands for an empty identifier, an application controller that does not exist yet and an
// application it does not know; callers treat the three alike.
std::shared_ptr<KSApplication> installedApplication(const std::string& bundleIdentifier) {
    if (bundleIdentifier.empty()) return nullptr;
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    return registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::shared_ptr<TKBackdropViewSettings> bannerBackdropSettings(double blurRadius) {
    // The changes go onto a copy, so the settings object returned for the style keeps its own
    // values.
    auto settings = TKBackdropViewSettings::settingsForPrivateStyle(kBannerBackdropStyle)->copy();
    settings->grayscaleTintAlpha = 0.4;
    settings->saturationDeltaFactor = 1.6;
    settings->blurRadius = blurRadius;
    return settings;
}

} // namespace

std::shared_ptr<KSSwitcherAppSuggestionBottomBannerView>
KSSwitcherAppSuggestionBottomBannerView::withFrame(const Rect& frame,
                                                   std::shared_ptr<const KSBestAppSuggestion> suggestion, Style style) {
    auto banner = std::make_shared<KSSwitcherAppSuggestionBottomBannerView>(frame, std::move(suggestion), style);
    // The subviews are added after make_shared has returned, when a shared_ptr already owns the
    // view; during the constructor none exists. A banner made without this step has no content
    // view or labels, and layoutSubviews dereferences them.
    banner->_install();
    return banner;
}

KSSwitcherAppSuggestionBottomBannerView::KSSwitcherAppSuggestionBottomBannerView(
    const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> suggestion, Style style)
    : TKView(frame), _suggestion(std::move(suggestion)),
      _settings(KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings()),
      _style(style) {}

void KSSwitcherAppSuggestionBottomBannerView::_install() {
    _contentView = std::make_shared<TKView>(bounds());
    // Needs _contentView to exist, because it sets that view's background colour. The content is
    // added afterwards and so lies above the wallpaper view.
    _configureWallpaperView();
    addSubview(_contentView);

    const auto font =
        _style == SingleLine ? TKFont::systemFontOfSize(14) : TKFont::systemFontOfSize(kCaptionFontSize);
    const auto makeLabel = [&](const std::string& text) {
        auto label = std::make_shared<TKLabel>();
        label->setFont(font);
        label->setTextColor(TKColor::whiteColor());
        label->setTextAlignment(TKTextAlignment::Left);
        label->setLineBreakMode(TKLineBreakMode::TruncatingMiddle);
        label->setText(text);
        _contentView->addSubview(label);
        return label;
    };
    // Both labels are created even without a suggestion, with empty text, so layoutSubviews can
    // use them without null checks.
    _appLabel = makeLabel(_suggestion ? appTitleForSuggestion(*_suggestion) : std::string());
    _descriptionLabel = makeLabel(_suggestion ? descriptionStringForSuggestion(*_suggestion, _style) : std::string());
    // The reason is drawn to take on the colours behind it.
    _descriptionLabel->setTextColor(TKColor::withRedGreenBlueAlpha(142.0 / 255, 142.0 / 255, 142.0 / 255, 0.72));
    _descriptionLabel->layer()->setAllowsGroupOpacity(false);
    _descriptionLabel->layer()->setCompositingFilter(TKCompositingFilterColorDodge);
    _descriptionLabel->setClipsToBounds(true);

    // A Veska suggestion gets an icon even when its bundle identifier is empty; another suggestion
    // without an identifier gets none, and the text moves to the leading edge.
    if (_suggestion && (_suggestion->isVeskaSuggestion() || !_suggestion->bundleIdentifier().empty())) {
        _iconView = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, false);
        _iconView->setGrabberImageFromAppWithBundleIdentifier(_suggestion->bundleIdentifier());
        const double size = _style == SingleLine ? 20 : 29;
        // layoutSubviews reads the icon's size back from these bounds, so this is the one place
        // that sets it.
        _iconView->setBounds(Rect::make(0, 0, size, size));
        _contentView->addSubview(_iconView);
        _configureIconBackgroundView();
    }
    setClipsToBounds(true);
    layer()->setCornerRadius(_style == SingleLine ? 8.5 : 11.5);
    setNeedsLayout();
}

void KSSwitcherAppSuggestionBottomBannerView::setUsesFakeBlur(bool fake) {
    // An unchanged value must stop here, since _configureIconBackgroundView builds a new
    // background on each call.
    if (fake == _usesFakeBlur) return;
    _usesFakeBlur = fake;
    _configureWallpaperView();
    _configureIconBackgroundView();
    setNeedsLayout();
}

// Leaves exactly one of the two wallpaper views in place: the other is removed first and the
// wanted one is created if missing, so repeated calls do not stack views.
void KSSwitcherAppSuggestionBottomBannerView::_configureWallpaperView() {
    if (_usesFakeBlur) {
        if (_blurWallpaperView) {
            _blurWallpaperView->removeFromSuperview();
            _blurWallpaperView = nullptr;
        }
        if (!_fakeWallpaperView) {
            _fakeWallpaperView = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
            _fakeWallpaperView->setStyle(kLightTintedBlurStyle);
            // Index 0 keeps the wallpaper beneath the content view, also when it is swapped in
            // after installation.
            insertSubviewAtIndex(_fakeWallpaperView, 0);
        }
        // Half the darkening factor becomes the alpha of a black tint: a factor of 0.4 gives 0.2.
        _contentView->setBackgroundColor(
            TKColor::blackColor()->colorWithAlphaComponent(_settings->deckSwitcherBackgroundDarkeningFactor() * 0.5));
        return;
    }
    if (_fakeWallpaperView) {
        _fakeWallpaperView->removeFromSuperview();
        _fakeWallpaperView = nullptr;
    }
    if (!_blurWallpaperView) {
        _blurWallpaperView = std::make_shared<TKBackdropView>();
        // The blur radius is read when the view is created; a later change of the setting is not
        // picked up until the view is built again.
        _blurWallpaperView->transitionToSettings(bannerBackdropSettings(_settings->deckSwitcherBackgroundBlurRadius()));
        insertSubviewAtIndex(_blurWallpaperView, 0);
    }
    // Removes the black tint that the other branch may have left.
    _contentView->setBackgroundColor(TKColor::clearColor());
}

void KSSwitcherAppSuggestionBottomBannerView::_configureIconBackgroundView() {
    if (!_iconView) return;
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // The colours are taken from the home screen wallpaper at the time of the call and are not
    // refreshed here when the wallpaper changes.
    _iconView->setVibrantSettings(KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        wallpaper->averageColorForVariant(KSWallpaperVariantHomeScreen),
        wallpaper->contrastForVariant(KSWallpaperVariantHomeScreen),
        wallpaper->legibilitySettingsForVariant(KSWallpaperVariantHomeScreen)));
    if (_usesFakeBlur) {
        auto background = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
        background->setStyle(kSwitcherBackgroundLightTintedBlurStyle);
        _iconView->setBackgroundView(background);
    } else {
        auto background = std::make_shared<TKBackdropView>();
        // The icon's backdrop has a fixed radius of 1, unlike the banner's, which follows the
        // switcher settings.
        background->transitionToSettings(bannerBackdropSettings(1));
        _iconView->setBackgroundView(background);
    }
}

void KSSwitcherAppSuggestionBottomBannerView::touchesBeganWithEvent(const TKTouchSet& touches,
                                                                    const std::shared_ptr<TKEvent>& event) {
    TKView::touchesBeganWithEvent(touches, event);
    if (const auto delegate = _delegate.lock()) delegate->touchesBeganInBottomBannerView(*this);
}

void KSSwitcherAppSuggestionBottomBannerView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect whole = bounds();
    if (_fakeWallpaperView) _fakeWallpaperView->setFrame(whole);
    if (_blurWallpaperView) _blurWallpaperView->setFrame(whole);
    // The content leaves out the strip that lies below the screen.
    const Rect content = Rect::make(0, 0, whole.width(), std::max(0.0, whole.height() - kExtraBottomLayoutMargin));
    // The wallpaper views fill the whole bounds, while the icon and labels are centred in this
    // shorter area. A banner no taller than the margin gets a content height of zero, not a
    // negative one.
    _contentView->setFrame(content);
    const double iconMargin = _style == SingleLine ? 6 : 7;
    double x = iconMargin;
    if (_iconView) {
        const double size = _iconView->bounds().width();
        _iconView->setFrame(Rect::make(iconMargin, std::round((content.height() - size) / 2), size, size));
        // Text starts after the icon and a margin on both sides of it: 6 + 20 + 6 = 32 on a single
        // line, 7 + 29 + 7 = 43 on two. Without an icon it starts at 6 or 7.
        x = iconMargin + size + iconMargin;
    }
    _appLabel->sizeToFit();
    _descriptionLabel->sizeToFit();
    // x already covers the leading side, so kSpaceFromLeftEdge is taken off at the trailing end
    // here. The clamp keeps label widths from going negative in a narrow banner.
    const double available = std::max(0.0, content.width() - kSpaceFromLeftEdge - x);
    const Size app = _appLabel->bounds().size;
    const Size reason = _descriptionLabel->bounds().size;
    if (_style == SingleLine) {
        // One line: the name, then the reason right after it.
        const double appWidth = std::min(app.width, available);
        _appLabel->setFrame(Rect::make(x, std::round((content.height() - app.height) / 2), appWidth, app.height));
        // The name takes its width first and the reason gets the rest. With 200 available, a name
        // of 150 leaves 50 for a reason of 90; a name of 220 is cut to 200 and leaves 0.
        _descriptionLabel->setFrame(Rect::make(x + appWidth, std::round((content.height() - reason.height) / 2),
                                               std::min(reason.width, available - appWidth), reason.height));
        return;
    }
    // Two lines: the name above the reason, both at the same leading edge.
    const double top = std::round((content.height() - app.height - reason.height) / 2);
    // The two labels are centred as one block: with a content height of 60 and labels 17 and 15
    // high, top is 14 and the reason starts at 31.
    _appLabel->setFrame(Rect::make(x, top, std::min(app.width, available), app.height));
    _descriptionLabel->setFrame(Rect::make(x, top + app.height, std::min(reason.width, available), reason.height));
}

// --- Texts

std::string KSSwitcherAppSuggestionBottomBannerView::appTitleForSuggestion(const KSBestAppSuggestion& suggestion) {
    // An installed application supplies the title even for a Veska suggestion; the fixed name is
    // used when no application is found. Anything else without an application gets an empty title.
    if (const auto application = installedApplication(suggestion.bundleIdentifier())) {
        const std::string& name = application->displayName();
        // Types 0 and 1 share one format and type 2 has its own. Both formats take the location
        // first and the application's name second.
        if (suggestion.isLocationPredictionOfType(0) || suggestion.isLocationPredictionOfType(1)) {
            return KSIconStringWithNames(localized("LOCATION_DIRECTION_LAUNCH_SUGGESTION_FORMAT"),
                                         {suggestion.suggestedLocationName(), name});
        }
        if (suggestion.isLocationPredictionOfType(2)) {
            return KSIconStringWithNames(localized("LOCATION_RIDE_LAUNCH_SUGGESTION_FORMAT"),
                                         {suggestion.suggestedLocationName(), name});
        }
        return name;
    }
    return suggestion.isVeskaSuggestion() ? localized("VESKA") : std::string();
}

std::string KSSwitcherAppSuggestionBottomBannerView::descriptionStringForSuggestion(
    const KSBestAppSuggestion& suggestion, Style style) {
    // The cases sit in a lambda so that each early return still passes through the style
    // formatting at the end.
    const auto description = [&]() -> std::string {
        // Arrival at home or work is tested before the general location case, so a suggestion that
        // matches both gets the more specific text.
        if (suggestion.isArrivedAtHomePrediction()) return localized("ARRIVED_AT_HOME_SUGGESTION");
        if (suggestion.isArrivedAtWorkPrediction()) return localized("ARRIVED_AT_WORK_SUGGESTION");
        if (suggestion.isLocationBasedSuggestion()) return localized("PELLIS_LOCATION_BASED_SUGGESTION");
        for (const auto& [source, key] : {std::pair<std::int64_t, const char*>{0, "LOCATION_DONATED_IN_APP_SUGGESTION_FORMAT"},
                                          std::pair<std::int64_t, const char*>{1, "LOCATION_COPIED_IN_APP_SUGGESTION_FORMAT"}}) {
            if (suggestion.isLocationPredictionFromSource(source)) {
                // This is the application the location came from, not the one being suggested. If
                // it cannot be found, the format is filled with an empty name.
                const auto origin = installedApplication(suggestion.originatingBundleIdentifier());
                return KSIconStringWithName(localized(key), origin ? origin->displayName() : std::string());
            }
        }
        const std::string device = suggestion.originatingDeviceName();
        // A device name leads to this text when the suggestion was not generated locally. A local
        // one goes on, and its device name may still be used for the connected-device text below.
        if (!suggestion.isLocallyGeneratedSuggestion() && !device.empty()) {
            return KSIconStringWithName(localized("PELLIS_ORIGINATOR_NAME_FORMAT"), device);
        }
        // What follows is worded for predictions, so other suggestions end here with an empty
        // reason.
        if (!suggestion.isPrediction()) return {};
        // The greeting depends on the time of this call, and the label keeps it, since _install
        // sets the text once.
        if (suggestion.isFirstWakePrediction()) return KSFirstWakeGreetingString(Date::now());
        if (suggestion.isRoadlinkPrediction()) return localized("ROADLINK_CONNECTED_SUGGESTION");
        // A known device name wins over the headphones and Bluetooth texts, which serve devices
        // without one.
        if (!device.empty()) return KSIconStringWithName(localized("DEVICE_CONNECTED_SUGGESTION_NAME_FORMAT"), device);
        if (suggestion.isHeadphonesPrediction()) return localized("HEADPHONES_CONNECTED_SUGGESTION");
        if (suggestion.isBluetoothPrediction()) return localized("BLUETOOTH_DEVICE_CONNECTED_SUGGESTION");
        return localized("GENERIC_DEVICE_CONNECTED_SUGGESTION");
    }();
    // On a single line even an empty reason goes through the format, so the result may hold
    // whatever fixed text the format contains.
    return style == SingleLine ? KSIconStringWithName(localized("SINGLE_LINE_SUGGESTION_FORMAT"), description)
                               : description;
}
