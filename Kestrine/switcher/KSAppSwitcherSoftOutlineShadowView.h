#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKImageView;

// The soft shadow around a switcher page: one image of a soft outline that
// covers the whole view, seen only through a clipping frame that the switcher
// can narrow so that a card's shadow does not fall on the card beneath.
class KSAppSwitcherSoftOutlineShadowView : public TKView {
public:
    static std::shared_ptr<KSAppSwitcherSoftOutlineShadowView> withFrame(const Rect& frame);
    explicit KSAppSwitcherSoftOutlineShadowView(const Rect& frame);

    bool shouldClip() const;
    void setShouldClip(bool clip);
    Rect clippingFrame() const;
    void setClippingFrame(const Rect& frame);
    double clippingCornerRadius() const;
    void setClippingCornerRadius(double radius);

    const std::shared_ptr<TKView>& clippingView() const { return _clippingView; }
    const std::shared_ptr<TKImageView>& shadowImageView() const { return _shadowImageView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKImageView> _shadowImageView;
};
