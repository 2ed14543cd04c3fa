#pragma once

#include <memory>

class TKCustomBlurEffect;

// A blur effect that does not blur (radius 0, saturation unchanged) but is
// drawn at `scale`: the folder backdrop's state at the ends of its animation,
// so the blur grows from and shrinks to nothing at the same drawing scale.
std::shared_ptr<TKCustomBlurEffect> ks_emptyBlurEffectWithScale(double scale);
