#pragma once

#include "cover/KSFoyerPresentationViewController.h"

// The layer below the cover that shows an application opened from the lock
// screen: while it shows something it pushes the cover's slideable content
// out of sight, holds notifications back and goes away on the home button.
// Fingerprint unlock stays off while it is there. Main thread only.
class KSFoyerSlidingPresentationViewController : public KSFoyerPresentationViewController {
public:
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    // The home button, also while nothing is shown.
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;
};
