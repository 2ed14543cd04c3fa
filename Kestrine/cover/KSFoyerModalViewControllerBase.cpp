#include "cover/KSFoyerModalViewControllerBase.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "workspace/KSFoyerBehavior.h"

namespace {

constexpr std::int64_t kComponentPriority = 1;

} // namespace

std::shared_ptr<KSFoyerModalView> KSFoyerModalViewControllerBase::modalView() const {
    return std::dynamic_pointer_cast<KSFoyerModalView>(viewIfLoaded());
}

KSFoyerViewControllerBase::ViewClass KSFoyerModalViewControllerBase::viewClass() const {
    return [](const Rect& frame) { return KSFoyerModalView::withFrame(frame); };
}

void KSFoyerModalViewControllerBase::viewDidLoad() {
    registerViewForRole(view(), KSFoyerRegionRole::Content);
    if (const auto card = modalView()) {
        card->setDelegate(sharedFromThis<KSFoyerModalViewControllerBase>());
    }
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerModalViewControllerBase::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityVeska | KSFoyerCapabilityControlCenter |
                                       KSFoyerCapabilityNotificationCenter);
}

void KSFoyerModalViewControllerBase::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    const auto card = modalView();
    const bool showsDate = card && card->showsDateView();
    appearance.addComponent(KSFoyerComponent::dateView()
                                ->priority(kComponentPriority)
                                ->hidden(!showsDate)
                                ->flag(SWSettingFlagForBool(showsDate)));
    appearance.addComponent(KSFoyerComponent::pageContent()->hidden(true));
    appearance.addComponent(KSFoyerComponent::pageControl()->hidden(true));
    appearance.addComponent(
        KSFoyerComponent::statusBar()->hidden(false)->flag(SWSettingFlagNo)->priority(kComponentPriority));
    appearance.setBackgroundStyle(KSFoyerBackgroundStyle::Dark);
    appearance.setLegibilitySettings(
        KSFoyerLegibilitySettingsForBackgroundStyle(KSFoyerBackgroundStyle::Dark));
}

void KSFoyerModalViewControllerBase::handlePrimaryActionForView(KSFoyerModalView&) {
    dismiss();
}

void KSFoyerModalViewControllerBase::handleSecondaryActionForView(KSFoyerModalView&) {
    dismiss();
}
