/*
 * Collects an icon, its location, its view and the legibility settings, then derives a complete
 * parameters record from them in one const call. The text is read from the icon when the icon is
 * set, so a text of the caller's own has to be set afterwards. buildParameters checks for an icon
 * and a text before it calls the private helpers, some of which use the icon unchecked. Car
 * display labels take their own branch for colour and insets and return early. The icon view is
 * held as a plain pointer and must stay alive until the build is done.
 */
#include "icons/KSIconLabelImageParametersBuilder.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Strings.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKFontLanguageOutsets.h"
#include "graphics/TKFontScripts.h"
#include "icons/KSIconLabelAccessoryViewMap.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSIconViewDelegate.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKExternalDisplayColors.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr double kLabelLargeTabletReferenceHeight = 1024;
constexpr double kTextInset = 6;
// A car label's side inset follows the car screen's width: 10 points on a
// screen 374 points wide, a point less for each 10 points more, never under 5.
constexpr double kCarReferenceWidth = 374;
constexpr double kCarMaxTextInset = 10;
constexpr double kCarMinTextInset = 5;
constexpr double kCarTextInsetVertical = 2;
// The highlight takes this much of the inset of a focused car label.
constexpr double kCarFocusHighlightInsetReduction = 4;

// The width of the screen a car icon shows on: its window's, else the
// connected car display's; none when neither is known.
double carScreenWidth(const KSIconView* iconView) {
    // A view that is not in a window, or whose window has no screen, falls through to the
    // connected display. Every lookup after that may come back empty, and the reference width then
    // gives the full inset of 10.
    if (iconView) {
        if (const auto window = iconView->window(); window && window->screen()) {
            return window->screen()->bounds().width();
        }
    }
    const auto displays = WKDisplayManager::sharedInstanceIfExists();
    const auto car = displays ? displays->carDisplay() : nullptr;
    const auto screen = car ? displays->screenForDisplay(car) : nullptr;
    return screen ? screen->bounds().width() : kCarReferenceWidth;
}

// A screen 400 points wide gives 10 - 2.6 = 7.4, rounded to 7. From 424 points on the lower bound
// of 5 holds, and screens narrower than 374 stay at 10 instead of gaining more.
double carTextInset(double screenWidth) {
    return std::round(std::clamp(kCarMaxTextInset - (screenWidth - kCarReferenceWidth) / 10, kCarMinTextInset,
                                 kCarMaxTextInset));
}

// The device class and the screen height are read once, when the shared instance is made; later
// calls reuse the same four fonts.
struct LabelFonts {
    std::shared_ptr<const TKFont> a, b, c, d;
    LabelFonts() {
        const bool tablet = KSDeviceIsTablet();
        a = TKFont::systemFontOfSize(tablet ? 17 : 13);
        b = TKFont::systemFontOfSize(tablet ? 17 : 11);
        // Phones get 12. The comparison is strict, so a tablet exactly 1024 points high gets 13
        // and one of 1366 gets 15.
        c = TKFont::systemFontOfSize(
            !tablet ? 12 : TKScreen::mainScreen()->bounds().height() > kLabelLargeTabletReferenceHeight ? 15 : 13);
        d = TKFont::systemFontOfSize(14);
    }
};

} // namespace

// The location is stored first because setIcon asks the icon for its name at that location.
void KSIconLabelImageParametersBuilder::setIconForLocation(const std::shared_ptr<KSIcon>& icon,
                                                           KSIconLocation location) {
    _iconLocation = location;
    setIcon(icon);
}

// A new icon replaces whatever setText gave before. No icon, or an icon without a name here,
// leaves the text empty, and buildParameters then returns nothing.
void KSIconLabelImageParametersBuilder::setIcon(const std::shared_ptr<KSIcon>& icon) {
    if (icon == _icon) return;
    _icon = icon;
    _text = icon ? icon->displayNameForLocation(_iconLocation).value_or("") : "";
}

std::shared_ptr<const TKFont> KSIconLabelImageParametersBuilder::fontForLocation(KSIconLocation location) {
    // The registry holds the instance, which keeps this reference valid; the caller receives its
    // own share of the font.
    const auto& fonts = *SharedInstance<LabelFonts>::get([] { return std::make_shared<LabelFonts>(); });
    switch (location) {
    case KSIconLocation::AppSwitcher:
    case KSIconLocation::Location5: return fonts.a;
    case KSIconLocation::Location6: return fonts.b;
    case KSIconLocation::CarDisplay: return fonts.d;
    default: return fonts.c;
    }
}

// The result depends on the text as well as the location, so two labels at one location can carry
// different fonts and then do not share an image.
std::shared_ptr<const TKFont> KSIconLabelImageParametersBuilder::_font() const {
    const auto font = fontForLocation(_iconLocation);
    switch (_iconLocation) {
    case KSIconLocation::HomeScreen:
    case KSIconLocation::CarDisplay:
    case KSIconLocation::Dock:
    case KSIconLocation::AppSwitcher:
    case KSIconLocation::Location5:
        return TKFontAdjustedForScriptsOfString(font, _text, TKFontScriptsStackedMarks | TKFontScriptsArabic);
    default: return font;
    }
}

bool KSIconLabelImageParametersBuilder::_canEllipsizeLabel() const {
    // Bold text is wider: the switcher's and location 6's labels may then be cut short.
    const bool boldTextEllipsizes =
        (_iconLocation == KSIconLocation::AppSwitcher || _iconLocation == KSIconLocation::Location6) &&
        TKAccessibilitySettings::sharedInstance()->isBoldTextEnabled();
    // Needs an icon, which buildParameters has checked. A label with an accessory may be cut at
    // any location, since the accessory takes width from the text.
    return _icon->canEllipsizeLabel() || boldTextEllipsizes ||
           (_iconView && _iconView->label().currentLabelAccessoryType() != 0);
}

// A label that may be cut may also be tightened, but not the other way round.
bool KSIconLabelImageParametersBuilder::_canTightenLabel() const {
    return _icon->canTightenLabel() || _canEllipsizeLabel();
}

// Only the width is ever adjusted; the height stays that of the largest label.
Size KSIconLabelImageParametersBuilder::_maxSize() const {
    Size size = KSIconView::maxLabelSize();
    const auto delegate = _iconView ? _iconView->delegate() : nullptr;
    switch (_iconLocation) {
    case KSIconLocation::AppSwitcher:
    case KSIconLocation::Location5:
    case KSIconLocation::Location6:
        // Without a delegate, or when it names no width, the default width stays. Accessories are
        // not subtracted at these locations.
        if (const auto width = delegate ? delegate->iconLabelWidth() : std::nullopt) {
            size.width = *width;
        }
        break;
    default:
        // The accessory sits left of the text; as much is kept free on the right.
        if (_iconView && _iconView->label().shouldShowLabelAccessoryView()) {
            const double accessory =
                KSIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(_iconView->label().currentLabelAccessoryType()).width;
            // With an accessory 10 points wide and a margin of 4, for example, the text loses 2 *
            // 14 = 28 points.
            size.width -= 2 * (accessory + KSIconView::labelAccessoryViewRightMargin());
        }
        break;
    }
    return size;
}

double KSIconLabelImageParametersBuilder::_scale() const {
    if (_iconLocation != KSIconLocation::CarDisplay) {
        return KSScreenScale();
    }
    const auto delegate = _iconView ? _iconView->delegate() : nullptr;
    // A missing delegate and a delegate that names no scale both end at 2.
    return (delegate ? delegate->scale() : std::nullopt).value_or(2.0);
}

// A colour here does more than fill the highlight: buildParameters also takes it as the sign to
// use dark text and a smaller inset.
std::shared_ptr<const TKColor> KSIconLabelImageParametersBuilder::_focusHighlightColor() const {
    return _iconLocation == KSIconLocation::CarDisplay && _wantsFocusHighlight ? TKExternalDisplayTealColor() : nullptr;
}

std::shared_ptr<KSMutableIconLabelImageParameters> KSIconLabelImageParametersBuilder::buildParameters() const {
    if (!_icon || _text.empty()) return nullptr;
    auto parameters = std::make_shared<KSMutableIconLabelImageParameters>();
    const bool emoji = StringContainsEmoji(_text);
    // Without settings the style is 0, for which KSIconLabelLegibilityImage makes no shadow.
    const std::int64_t style = _settings ? _settings->style() : 0;
    parameters->setText(_text);
    parameters->setContainsEmoji(emoji);
    parameters->setCanEllipsize(_canEllipsizeLabel());
    parameters->setCanTighten(_canTightenLabel());
    parameters->setMaxSize(_maxSize());
    parameters->setFont(_font());
    parameters->setStyle(style);
    parameters->setScale(_scale());
    // Car labels take their scale from the delegate, while the shadow pool sizes its slots for the
    // main screen's scale, so they are kept out of pooled memory.
    parameters->setCanUseMemoryPool(_iconLocation != KSIconLocation::CarDisplay);
    parameters->setAccessibilityIncreaseContrastEnabled(_accessibilityIncreaseContrastEnabled);
    parameters->setFocusHighlightColor(_focusHighlightColor());
    parameters->setIconLocation(static_cast<std::int32_t>(_iconLocation));
    // Room for the parts of the user's languages' glyphs that stand out of the line.
    if (const auto& font = parameters->font()) {
        // Reads the font back from the record, so it has to be set by now. The outsets then match
        // the font adjusted for the text's script, not the location's plain one. A top outset of 3
        // becomes an inset of -3.
        if (const auto outsets = TKFontLanguageAwareOutsets(font->familyName(), font->pointSize())) {
            // Outsets become negative insets; a side with none stays a plain zero, so equal records hash alike.
            const auto inset = [](double outset) { return outset > 0 ? -outset : 0.0; };
            parameters->setFontLanguageInsets(
                EdgeInsets{inset(outsets->top), inset(outsets->left), inset(outsets->bottom), inset(outsets->right)});
        }
    }
    if (_iconLocation == KSIconLocation::CarDisplay) {
        // A focused car label is dark on its highlight; the highlight takes
        // part of the inset.
        const bool highlighted = parameters->focusHighlightColor() != nullptr;
        // At 400 points the inset of 7 shrinks to 3 under a highlight; even the smallest, 5,
        // leaves 1, so the result stays positive.
        const double inset =
            carTextInset(carScreenWidth(_iconView)) - (highlighted ? kCarFocusHighlightInsetReduction : 0);
        parameters->setTextColor(highlighted ? TKColor::blackColor() : TKColor::whiteColor());
        parameters->setTextInsets(EdgeInsets{kCarTextInsetVertical, inset, kCarTextInsetVertical, inset});
        // Returning here keeps the settings' colour and the inset rule below away from car labels.
        return parameters;
    }
    // The legibility label view tints a white label with the settings' colours.
    std::shared_ptr<const TKColor> color = TKColor::whiteColor();
    // A label with emoji gets its final text colour here instead of the white meant for tinting.
    // With increased contrast it is black in the dock, in a folder or under style 2; otherwise it
    // takes the settings' primary colour, and it stays white when there is none.
    if (emoji) {
        const bool dockOrFolder =
            _iconLocation == KSIconLocation::Dock || _iconLocation == KSIconLocation::FolderPage;
        if (_accessibilityIncreaseContrastEnabled && (dockOrFolder || style == 2)) {
            color = TKColor::blackColor();
        } else if (const auto primary = _settings ? _settings->primaryColor() : nullptr) {
            color = primary;
        }
    }
    parameters->setTextColor(color);
    // Labels that can be neither cut nor tightened get no side inset; the others get 6 points on
    // the left and on the right.
    const double inset = parameters->canEllipsize() || parameters->canTighten() ? kTextInset : 0;
    parameters->setTextInsets(EdgeInsets{0, inset, 0, inset});
    return parameters;
}
