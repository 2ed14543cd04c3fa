#pragma once

#include "foundation/Object.h"
#include "toolkit/TKDynamicItem.h"

#include <functional>

// The invisible, screen-sized item a lock-screen bounce simulates. Every move
// tells the translate block how far (times the multiplier) it is above its
// resting place; setting the bounds rests it there silently.
class KSBouncingItem final : public Object, public TKDynamicItem {
public:
    using TranslateBlock = std::function<void(double offset)>;

    Point center() const override { return _center; }
    void setCenter(const Point& center) override;
    Rect bounds() const override { return _bounds; }
    void setBounds(const Rect& bounds);

    double multiplier() const { return _multiplier; }
    void setMultiplier(double multiplier) { _multiplier = multiplier; }
    void setTranslateBlock(TranslateBlock block) { _translateBlock = std::move(block); }

private:
    Point _center;
    Rect _bounds;
    double _multiplier = 1;
    TranslateBlock _translateBlock;
};
