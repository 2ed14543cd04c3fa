/*
 * Picks the concrete label view from the settings and the label's parameters, then builds it
 * through one template, so both kinds come out prepared alike.
 */
#include "icons/KSIconLabelViewFactory.h"

#include "icons/KSIconLabelLegibilityImage.h"
#include "icons/KSIconLegibilityLabelView.h"
#include "icons/KSIconSimpleLabelView.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

template <class LabelView>
std::shared_ptr<TKView> makeLabelView(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                      const KSIconLabelImageParametersKey& parameters) {
    auto view = std::make_shared<LabelView>(settings);
    view->setUserInteractionEnabled(false);
    view->updateIconLabelWithSettingsImageParameters(settings, parameters);
    return view;
}

} // namespace

std::shared_ptr<TKView> KSIconLabelViewFactory::iconLabelViewWithSettingsImageParameters(
    const std::shared_ptr<const TKLegibilitySettings>& settings, const KSIconLabelImageParametersKey& parameters) {
    // Parameters are tested before they are dereferenced, so missing ones count as needing no
    // shadow. A settings style of 0 can still lead to the legibility view when the parameters
    // themselves ask for a shadow.
    const bool needsShadow = parameters && KSIconLabelLegibilityImage::needsLegibilityImageForParameters(*parameters);
    if ((settings && settings->style() != 0) || needsShadow) {
        return makeLabelView<KSIconLegibilityLabelView>(settings, parameters);
    }
    return makeLabelView<KSIconSimpleLabelView>(settings, parameters);
}
