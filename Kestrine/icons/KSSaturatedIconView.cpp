/*
 * Sets up an image view whose layer turns the picture monochrome and overlays it on what lies
 * behind. The factory looks the icon up in the home screen's model and passes its image, or
 * nullptr, to the constructor, which sets the same layer properties in both cases.
 */
#include "icons/KSSaturatedIconView.h"

#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "graphics/TKImage.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSModelsHost.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKScreen.h"

namespace {

// The single-precision 0.9 the view is shown at.
constexpr double kAlpha = static_cast<double>(0.9f);

} // namespace

KSSaturatedIconView::KSSaturatedIconView(std::shared_ptr<TKImage> image) : TKImageView(std::move(image)) {
    layer()->setFilters({TKLayerFilter::colorMonochrome(nullptr, 1, 0)});
    setContentMode(TKViewContentMode::ScaleAspectFit);
    setAlpha(kAlpha);
    layer()->setCompositingFilter(TKCompositingFilterOverlay);
    layer()->setShouldRasterize(true);
    // The shell's own scale is preferred; the main screen is asked when that scale is not known
    // yet.
    layer()->setRasterizationScale(KSScreenScaleIsKnown() ? KSScreenScale() : TKScreen::mainScreen()->scale());
    layer()->setAllowsGroupOpacity(false);
    layer()->setAllowsGroupBlending(false);
}

std::shared_ptr<KSSaturatedIconView> KSSaturatedIconView::withApplicationIconFormat(const std::string& bundleIdentifier,
                                                                                    int iconFormat) {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const std::shared_ptr<KSIconModel> model = host ? host->homeScreenIconModel() : nullptr;
    const auto icon = model ? model->applicationIconForBundleIdentifier(bundleIdentifier) : nullptr;
    // A missing host, model or icon ends up here as a null icon, and an invalid format is refused
    // before generateIconImage is called. The view is still created, and without an image its
    // sizeThatFits returns Size{}.
    const bool drawable = icon && KSIconImageFormatIsValid(iconFormat);
    return std::make_shared<KSSaturatedIconView>(drawable ? icon->generateIconImage(iconFormat) : nullptr);
}

Size KSSaturatedIconView::sizeThatFits(const Size&) const { return image() ? image()->size() : Size{}; }
