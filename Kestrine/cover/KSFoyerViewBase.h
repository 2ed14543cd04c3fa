#pragma once

#include "cover/KSFoyerPresentationProviding.h"

#include "kestrinefoundation/KSFTouchPassThroughView.h"

#include <memory>
#include <vector>

// The base of the cover's content views: touches pass through where it has
// no interactive subview, and it publishes where it is, one region over its
// bounds in its own space (subclasses publish one per visible piece).
class KSFoyerViewBase : public KSFTouchPassThroughView, public KSFoyerPresentationProviding {
public:
    using KSFTouchPassThroughView::KSFTouchPassThroughView;

    // The view itself.
    std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const override;
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override;
};

// Whether the view is a cover view (a KSFoyerViewBase); false for every other view.
bool isFoyerView(const TKView& view);
