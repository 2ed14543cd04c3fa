#pragma once

#include "kestrineuiservices/KSUIVibrantView.h"

#include <memory>

class TKColor;

// A chevron (the grabber of a pull-down), drawn as two strokes in its colour:
// state 1 points down, 0 is a flat bar, -1 points up.
class KSUIChevronView : public KSUIVibrantView {
public:
    static constexpr double kLineWidth = 3;

    explicit KSUIChevronView(std::shared_ptr<const TKColor> color);

    const std::shared_ptr<const TKColor>& color() const { return _color; }
    void setColor(std::shared_ptr<const TKColor> color);

    long state() const { return _state; }
    // The change is drawn at once, animated or not.
    void setState(long state);
    void setStateAnimated(long state, bool /*animated*/) { setState(state); }

    Size sizeThatFits(const Size& size) const override;
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::shared_ptr<const TKColor> _color;
    long _state = 1;
};
