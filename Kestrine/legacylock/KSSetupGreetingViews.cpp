/*
 * Builds the information button and title label of a setup greeting, and swaps and places the
 * regulatory information view that takes the title's place. The caller owns the `shown` slot:
 * ks_setRegulatoryInfoView() changes it together with the title's visibility, and
 * ks_layoutRegulatoryInfoView() later adds the view to its container. After an answer of true the
 * caller therefore still has to run the layout before a new view appears.
 */
#include "legacylock/KSSetupGreetingViews.h"

#include "base/KSDeviceClass.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

namespace {

constexpr double kGlyphFontSize = 15.0;
constexpr double kTabletTitleFontSize = 90.0;
constexpr double kPhoneTitleFontSize = 72.0;
constexpr double kTitleMinimumScaleFactor = 0.5;

} // namespace

std::shared_ptr<TKControl> ks_setupInformationButton() {
    const Rect frame{Point{}, Size{kKSSetupInformationButtonSize, kKSSetupInformationButtonSize}};
    auto button = std::make_shared<TKControl>(frame);
    button->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.1));
    button->setCharge(-0.5);
    auto glyph = std::make_shared<TKLabel>(frame);
    glyph->setText("i");
    glyph->setFont(TKFont::boldSystemFontOfSize(kGlyphFontSize));
    glyph->setTextColor(TKColor::blackColor());
    glyph->setTextAlignment(TKTextAlignment::Center);
    // The glyph covers the whole button, so it must let touches through to the control.
    glyph->setUserInteractionEnabled(false);
    button->addSubview(glyph);
    return button;
}

std::shared_ptr<TKLabel> ks_setupGreetingTitleLabel() {
    auto label = std::make_shared<TKLabel>();
    label->setTextColor(TKColor::blackColor());
    const bool tablet = KSDeviceIsTablet();
    label->setFont(TKFont::systemFontOfSizeWeight(tablet ? kTabletTitleFontSize : kPhoneTitleFontSize, TKFontWeightThin));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(kTitleMinimumScaleFactor);
    label->setTextAlignment(TKTextAlignment::Center);
    label->setAlpha(0);
    return label;
}

bool ks_setRegulatoryInfoView(std::shared_ptr<TKView>& shown, std::shared_ptr<TKView> view, TKView& title) {
    // Two nulls are equal too, so clearing an empty slot leaves the title as it is.
    if (view == shown)
        return false;
    if (shown && !view)
        shown->removeFromSuperview();
    shown = std::move(view);
    title.setHidden(shown != nullptr);
    return true;
}

void ks_layoutRegulatoryInfoView(const std::shared_ptr<TKView>& shown, TKView& container, double width,
                                 const std::shared_ptr<TKView>& button) {
    if (!shown)
        return;
    Rect frame = shown->frame();
    const auto screen = TKScreen::mainScreen();
    // For a width of 320 and a view 201 wide, x is 59.5, which stays at scale 2 and becomes 59 at
    // scale 1.
    frame.origin.x = FloorToScale((width - frame.size.width) / 2, screen ? screen->scale() : 1);
    shown->setFrame(frame);
    // Inserting only once lets this run on each layout pass without reordering the container.
    if (!shown->superview())
        container.insertSubviewBelowSubview(shown, button);
}
