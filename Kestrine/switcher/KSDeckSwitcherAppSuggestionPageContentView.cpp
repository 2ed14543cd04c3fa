/*
 * Builds the switcher card of a suggested application and fades it into that application's view on
 * dismissal. The factory makes the content view, then picks the picture and up to two lines of
 * text through the three static rules, and lays them out; later layouts repeat the placing from
 * the card's current bounds. viewDismissing wraps the application's view for orientation and
 * crossfades to it from the content view, which therefore has to hold the picture and lines. The
 * application view is kept until invalidate passes the call on to it.
 */
#include "switcher/KSDeckSwitcherAppSuggestionPageContentView.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "scenes/KSAppView.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "switcher/KSFirstWakeGreeting.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace {

// The text style "title 3" with tight leading.
constexpr double kFontSize = 20;
// Where the picture's bottom edge lies, as a fraction of the card's height.
constexpr double kImageBottomFraction = 0.505;
// The picture's frame around the image: the image is three quarters of it.
constexpr double kImageFrameFraction = 0.75;
// From the picture's bottom to the first line's baseline, and between the two lines' baselines.
constexpr double kImageToTopBaseline = 40;
constexpr double kTopToBottomBaseline = 32;

// The kinds of device an activity is handed over from, most particular first, with their pictures.
constexpr std::pair<std::string_view, std::string_view> kDeviceImages[] = {
    {"com.orvane.toskalite", "ToskaLite75-switcher"}, {"com.orvane.toska.laptop", "ToskaFold75-switcher"},
    {"com.orvane.toskabox", "ToskaBox75-switcher"},   {"com.orvane.toska", "Toska75-switcher"},
    {"com.orvane.wristra", "Wristra75-switcher"},     {"com.orvane.handra", "Handra75-switcher"},
    {"com.orvane.slabra", "Slabra75-switcher"},       {"com.orvane.tunara", "Handra75-switcher"},
    {"com.orvane.telra", "Telra75-switcher"},
};

// A device type conforms to an identifier when it is that identifier or a more particular one.
bool conformsTo(std::string_view type, std::string_view identifier) {
    // The dot keeps sibling names apart: "com.orvane.toskabox" starts with "com.orvane.toska" but
    // goes on with "b", so it does not conform, while "com.orvane.toska.laptop" does. The size
    // test comes first so that the index stays inside the string.
    return type == identifier || (type.size() > identifier.size() && type.starts_with(identifier) &&
                                  type[identifier.size()] == '.');
}

std::string localized(std::string_view key) {
    return KSIconLocalizedString(key);
}

std::shared_ptr<KSApplication> installedApplication(const std::string& bundleIdentifier) {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    // Null both when there is no application controller yet and when it knows no such application,
    // so callers need just one test.
    return applications ? applications->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::shared_ptr<TKLabel> makeLabel(const std::string& text, const std::shared_ptr<const TKFont>& font,
                                   std::shared_ptr<const TKColor> color) {
    auto label = std::make_shared<TKLabel>();
    label->setFont(font);
    label->setText(text);
    label->setTextColor(std::move(color));
    label->setTextAlignment(TKTextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(TKLineBreakMode::WordWrapping);
    return label;
}

} // namespace

std::string KSDeckSwitcherAppSuggestionPageContentView::imageNameForSuggestion(const KSBestAppSuggestion& suggestion) {
    // The reasons are tried in order and the first that holds wins. A headphones prediction that
    // also carries a device type therefore keeps the headphones picture, as the type is looked at
    // last.
    if (suggestion.isLocationBasedSuggestion())
        return "Location75-switcher";
    if (suggestion.isRoadlinkPrediction())
        return "Roadlink75-switcher";
    if (suggestion.isBluetoothPrediction())
        return "Bluetooth75-switcher";
    if (suggestion.isHeadphonesPrediction())
        return "Aux75-switcher";
    if (suggestion.isFirstWakePrediction())
        return "Wake75-switcher";
    const std::string type = suggestion.originatingDeviceType();
    // The sending device matters only for a suggestion that came from elsewhere; a local one skips
    // the table and gets the fallback below.
    if (!suggestion.isLocallyGeneratedSuggestion() && !type.empty()) {
        for (const auto& [identifier, image] : kDeviceImages) {
            // The first match ends the search, so the table's order counts:
            // "com.orvane.toska.laptop" also conforms to "com.orvane.toska", and would get that
            // picture if the shorter identifier stood earlier.
            if (conformsTo(type, identifier))
                return std::string(image);
        }
    }
    // Also the answer for a device type that conforms to nothing in the table.
    return "Bluetooth75-switcher";
}

std::optional<std::string>
KSDeckSwitcherAppSuggestionPageContentView::topStringForSuggestion(const KSBestAppSuggestion& suggestion) {
    const std::string device = suggestion.originatingDeviceName();
    if (suggestion.isLocationBasedSuggestion())
        return localized("PELLIS_LOCATION_BASED_SUGGESTION");
    // Tested before the kinds of prediction, so a named originating device takes precedence even
    // over a first wake or a Roadlink connection.
    if (!suggestion.isLocallyGeneratedSuggestion() && !device.empty())
        return KSIconStringWithNames(localized("PELLIS_ORIGINATOR_NAME_FORMAT"), {device});
    // What is neither tied to a place, nor from a named device, nor a prediction has no reason to
    // give, and the card gets no top line.
    if (!suggestion.isPrediction())
        return std::nullopt;
    // The greeting is chosen for the moment of this call; the label keeps that text afterwards,
    // since layout does not ask for it again.
    if (suggestion.isFirstWakePrediction())
        return KSFirstWakeGreetingString(Date::now());
    if (suggestion.isRoadlinkPrediction())
        return localized("ROADLINK_CONNECTED_SUGGESTION");
    // Only a locally generated prediction can still have a device name here, because the others
    // with a name returned above. It is therefore worded as a connected device and not as an
    // originator.
    if (!device.empty())
        return KSIconStringWithNames(localized("DEVICE_CONNECTED_SUGGESTION_NAME_FORMAT"), {device});
    if (suggestion.isHeadphonesPrediction())
        return localized("HEADPHONES_CONNECTED_SUGGESTION");
    if (suggestion.isBluetoothPrediction())
        return localized("BLUETOOTH_DEVICE_CONNECTED_SUGGESTION");
    return localized("GENERIC_DEVICE_CONNECTED_SUGGESTION");
}

std::optional<std::string>
KSDeckSwitcherAppSuggestionPageContentView::bottomStringForSuggestion(const KSBestAppSuggestion& suggestion) {
    // The installed application's own name comes first; the assistant's name is used only when no
    // application is found under the identifier.
    if (const auto application = installedApplication(suggestion.bundleIdentifier()))
        return application->displayName();
    if (suggestion.isVeskaSuggestion())
        return localized("VESKA");
    return std::nullopt;
}

std::shared_ptr<KSDeckSwitcherAppSuggestionPageContentView>
KSDeckSwitcherAppSuggestionPageContentView::withFrameDisplayItemSuggestedApp(
    const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
    const std::shared_ptr<const KSBestAppSuggestion>& suggestedApp) {
    auto view = std::make_shared<KSDeckSwitcherAppSuggestionPageContentView>(frame, std::move(displayItem));
    view->_contentView = std::make_shared<TKView>(frame);
    view->addSubview(view->_contentView);
    // Without a suggestion the card stays plain white, yet it has a content view and can still
    // crossfade into the application.
    if (suggestedApp)
        view->_configureImageAndLabelsForSuggestion(*suggestedApp);
    return view;
}

KSDeckSwitcherAppSuggestionPageContentView::KSDeckSwitcherAppSuggestionPageContentView(
    const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem)
    : KSSwitcherWallpaperPageContentView(frame), _displayItem(std::move(displayItem)) {
    setBackgroundColor(TKColor::withWhiteAlpha(1, 1));
}

void KSDeckSwitcherAppSuggestionPageContentView::_configureImageAndLabelsForSuggestion(
    const KSBestAppSuggestion& suggestion) {
    const auto font = TKFont::systemFontOfSize(kFontSize);
    const auto grey = TKColor::withWhiteAlpha(0.56, 1);
    auto image = KSResourceImageNamed("Kestrine", imageNameForSuggestion(suggestion));
    if (image) {
        // The size is kept apart from the image view because each layout works out the picture's
        // frame from it.
        _imageSize = image->size();
        image = image->imageWithRenderingMode(TKImageRenderingMode::AlwaysTemplate);
    }
    // Made even when the picture is missing: _layoutImageAndLabels gives up without an image view,
    // and the lines would then never be placed.
    _imageView = std::make_shared<TKImageView>(std::move(image));
    _imageView->setContentMode(TKViewContentMode::ScaleAspectFill);
    _imageView->setClipsToBounds(false);
    _contentView->addSubview(_imageView);
    if (const auto top = topStringForSuggestion(suggestion)) {
        _topLabel = makeLabel(*top, font, grey);
        _contentView->addSubview(_topLabel);
    }
    if (const auto bottom = bottomStringForSuggestion(suggestion)) {
        _bottomLabel = makeLabel(*bottom, font, TKColor::withWhiteAlpha(0.42, 1));
        _contentView->addSubview(_bottomLabel);
    }
    _layoutImageAndLabels();
}

void KSDeckSwitcherAppSuggestionPageContentView::_layoutImageAndLabels() {
    // Layout may be asked for on a card that has no content view or was given no suggestion; there
    // is nothing to place then.
    if (!_contentView || !_imageView)
        return;
    const Rect content = _contentView->bounds();
    const double scale = TKScreen::mainScreen()->scale();
    // Dividing by the fraction gives the larger frame: an image 75 points on a side gets a frame
    // of 100.
    const Size frameSize{_imageSize.width / kImageFrameFraction, _imageSize.height / kImageFrameFraction};
    // The picture hangs from its bottom edge. On a card 800 high that edge is at 404, so a frame
    // 100 high starts at 304 and the top line's baseline falls at 444, whatever the picture's
    // height.
    const double imageBottom = RoundToScale(content.height() * kImageBottomFraction, scale);
    _imageView->setFrame(Rect::make(RoundToScale(content.midX() - frameSize.width / 2, scale),
                                    imageBottom - frameSize.height, frameSize.width, frameSize.height));
    if (!_topLabel)
        return;
    // Each line is as wide as it needs, at most the card's width, centred under the picture.
    const auto place = [&](TKLabel& label, double firstBaseline) {
        const Size size = label.sizeThatFits(Size{content.width(), 0});
        const double width = std::min(size.width, content.width());
        // A frame is set by its top edge, so the ascender is taken off the wanted baseline: 444
        // with an ascender of 19 puts the label's top at 425.
        const double y = firstBaseline - label.font()->ascender();
        label.setFrame(Rect::make(RoundToScale(content.midX() - width / 2, scale), RoundToScale(y, scale), width,
                                  size.height));
    };
    place(*_topLabel, imageBottom + kImageToTopBaseline);
    if (_bottomLabel) {
        // Measured from the bottom of the top label, so a first line that wraps pushes the name
        // down. The descender counts as negative: a label ending at 449 with a descender of -5 has
        // its last baseline at 444, and the name's baseline goes to 476.
        const double lastBaseline = _topLabel->frame().maxY() + _topLabel->font()->descender();
        place(*_bottomLabel, lastBaseline + kTopToBottomBaseline);
    }
}

void KSDeckSwitcherAppSuggestionPageContentView::layoutSubviews() {
    const Rect bounds = this->bounds();
    if (_contentView)
        _contentView->setFrame(bounds);
    if (_zoomUpCrossfadeView)
        _zoomUpCrossfadeView->setFrame(bounds);
    if (_appViewLayoutWrapper)
        _appViewLayoutWrapper->setFrame(bounds);
    // Comes after the content view has its new frame, because the picture and lines are placed
    // from that view's bounds.
    _layoutImageAndLabels();
}

void KSDeckSwitcherAppSuggestionPageContentView::viewDismissing(
    const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Other cards may hear of the same dismissal; unless the item equals this card's own, the
    // application stays null and only the base class acts.
    const auto application =
        item && _displayItem && item->isEqual(*_displayItem) ? installedApplication(item->displayIdentifier()) : nullptr;
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto state = context ? context->layoutState() : nullptr;
    // The crossfade view doubles as the mark that a fade was already set up, so a second call does
    // not build another over the first.
    if (application && layout && state && _contentView && !_zoomUpCrossfadeView) {
        _zoomUpAppView = layout->appViewForApplicationInLayoutRoleWithLayoutContext(application, KSLayoutRole::Primary,
                                                                                  *state);
        if (_zoomUpAppView) {
            // Set before the view goes into the wrapper, so that the fade leads to still content.
            _zoomUpAppView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent, 0,
                                                                               nullptr, nullptr);
            _appViewLayoutWrapper = std::make_shared<KSOrientationTransformWrapperView>(bounds());
            const auto switcher = KSShellServices::current().switcher().mainSwitcherViewControllerIfExists();
            const auto& switcherState = switcher ? switcher->layoutState() : nullptr;
            // The wrapper is told both orientations, the switcher's for the container and the
            // application view's for the content, as the two may differ. Without a switcher state
            // the container counts as portrait.
            _appViewLayoutWrapper->setContainerOrientation(
                switcherState ? switcherState->interfaceOrientation() : TKInterfaceOrientation::Portrait);
            _appViewLayoutWrapper->setContentOrientation(_zoomUpAppView->orientation());
            _appViewLayoutWrapper->addContentView(_zoomUpAppView);
            _zoomUpCrossfadeView = KSZoomableCrossfadeView::crossfadeViewWithStartView(
                _contentView, _appViewLayoutWrapper, application->isTranslucent());
            _zoomUpCrossfadeView->setFrame(bounds());
            addSubview(_zoomUpCrossfadeView);
            // Held weakly so that a running fade does not keep the card alive; if the card is gone
            // by the end, the completion does nothing.
            const std::weak_ptr<KSDeckSwitcherAppSuggestionPageContentView> weakSelf =
                sharedFromThis<KSDeckSwitcherAppSuggestionPageContentView>();
            _zoomUpCrossfadeView->crossfadeWithCompletion([weakSelf] {
                // The application stays on the card once the fade has done its work.
                if (const auto self = weakSelf.lock(); self && self->_appViewLayoutWrapper)
                    self->addSubview(self->_appViewLayoutWrapper);
            });
        }
    }
    // Runs on every path, whether or not a crossfade was started above.
    KSSwitcherWallpaperPageContentView::viewDismissing(item, interactive, initialProgress, request);
}

void KSDeckSwitcherAppSuggestionPageContentView::invalidate() {
    // Set only once the switcher was dismissed into this card; the view asked for in
    // viewDismissing is ended here, before the base class's own clean-up.
    if (_zoomUpAppView)
        _zoomUpAppView->invalidate();
    KSSwitcherWallpaperPageContentView::invalidate();
}
