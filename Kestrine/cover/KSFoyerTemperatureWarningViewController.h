#pragma once

#include "cover/KSFoyerModalViewControllerBase.h"

// The card shown while the device is too hot (or too cold) to be used: a
// thermometer, the warning and the emergency button, without the date view;
// the cover cannot be unlocked meanwhile. Fixed when the card loads.
class KSFoyerTemperatureWarningViewController final : public KSFoyerModalViewControllerBase {
public:
    static constexpr std::int64_t kPresentationPriority = 580;

    std::int64_t presentationPriority() const override { return kPresentationPriority; }
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void viewDidLoad() override;
    // The emergency dialer.
    void handleSecondaryActionForView(KSFoyerModalView& view) override;
};
