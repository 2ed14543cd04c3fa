#pragma once

#include "toolkit/TKView.h"

#include <memory>

// The thin line at the top edge of the cover notification list's scrolling
// area: white at a quarter opacity, faded in by scrolling (its alpha starts at 0).
class KSFoyerClippingLine : public TKView {
public:
    static std::shared_ptr<KSFoyerClippingLine> withFrame(const Rect& frame);
    // Use withFrame, which also puts the line into the view.
    explicit KSFoyerClippingLine(const Rect& frame);

    double lineAlpha() const;
    void setLineAlpha(double alpha);
    const std::shared_ptr<TKView>& realLine() const { return _realLine; }

private:
    std::shared_ptr<TKView> _realLine;
};
