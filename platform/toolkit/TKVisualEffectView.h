#pragma once

#include "toolkit/TKBackdropView.h"

#include <memory>

class TKBlurEffect;

// A backdrop view that shows a blur effect.
class TKVisualEffectView : public TKBackdropView {
public:
    explicit TKVisualEffectView(std::shared_ptr<TKBlurEffect> effect);

    const std::shared_ptr<TKBlurEffect>& effect() const { return _effect; }
    // nullptr shows the picture below unblurred.
    void setEffect(std::shared_ptr<TKBlurEffect> effect);

private:
    std::shared_ptr<TKBlurEffect> _effect;
};
