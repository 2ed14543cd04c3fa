#pragma once

#include "cover/KSFoyerModalViewControllerBase.h"

#include <optional>
#include <string>

// The card shown while the device restores or resets: what is under way, in
// front of every other device-state card; the cover cannot be unlocked
// meanwhile. The text is fixed when the card loads.
class KSFoyerResetRestoreViewController final : public KSFoyerModalViewControllerBase {
public:
    static constexpr std::int64_t kPresentationPriority = 590;

    std::int64_t presentationPriority() const override { return kPresentationPriority; }
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void viewDidLoad() override;

    // From the sync controller's restore or reset state; none for a state it does not know.
    static std::optional<std::string> currentTextForResetOrRestoreState();
};
