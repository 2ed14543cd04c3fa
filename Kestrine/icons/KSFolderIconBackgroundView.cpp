/*
 * Sets up the plate behind a folder icon's mini grids, sized like the visible part of a
 * home-screen icon, with rounded corners and a blur that follows the colour settings.
 */
#include "icons/KSFolderIconBackgroundView.h"

#include "icons/KSIconImageFormat.h"
#include "icons/KSIconImageView.h"
#include "settings/KSIconColorSettings.h"
#include "toolkit/TKLayer.h"

namespace {

// The icon image format of home-screen pages.
constexpr int kHomeScreenIconFormat = 2;

} // namespace

std::shared_ptr<KSFolderIconBackgroundView> KSFolderIconBackgroundView::withDefaultSize() {
    const Size size = KSIconImageVisibleSizeForFormat(kHomeScreenIconFormat);
    return std::make_shared<KSFolderIconBackgroundView>(Rect::make(0, 0, size.width, size.height));
}

KSFolderIconBackgroundView::KSFolderIconBackgroundView(const Rect& frame) : KSIconBlurryBackgroundView(frame) {
    layer()->setCornerRadius(KSIconImageView::cornerRadius());
    // The corner radius alone doesn't clip what lies inside; masking cuts it to the rounded shape.
    layer()->setMasksToBounds(true);
    setWantsBlurEvaluator([](const KSIconColorSettings& settings) { return settings.blurryFolderIcons(); });
}
