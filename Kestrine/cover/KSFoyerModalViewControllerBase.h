#pragma once

#include "cover/KSFoyerModalView.h"
#include "cover/KSFoyerViewControllerBase.h"

#include <memory>

// A card of the cover's modal layer: its view is a KSFoyerModalView whose
// buttons it hears (both dismiss the card). A card covers whatever lies
// behind it, darkens the cover, hides the pages and their dots, keeps the
// status bar, and shows the date view when its view asks for it; it keeps
// the voice assistant and the control and notification centres away.
// Main thread only.
class KSFoyerModalViewControllerBase : public KSFoyerViewControllerBase, public KSFoyerModalViewDelegate {
public:
    static constexpr std::int64_t kPresentationPriority = 500;

    // The loaded card view, or nullptr.
    std::shared_ptr<KSFoyerModalView> modalView() const;

    ViewClass viewClass() const override;
    std::int64_t presentationStyle() const override { return 2; }
    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return kPresentationPriority; }
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void viewDidLoad() override;

    void handlePrimaryActionForView(KSFoyerModalView& view) override;
    void handleSecondaryActionForView(KSFoyerModalView& view) override;
};
