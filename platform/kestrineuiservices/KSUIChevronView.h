#pragma once

#include "kestrineuiservices/KSUIVibrantView.h"

#include <memory>

class TKColor;

// A downward chevron (the grabber of a pull-down), drawn as two strokes in its colour.
class KSUIChevronView : public KSUIVibrantView {
public:
    static constexpr double kLineWidth = 3;

    explicit KSUIChevronView(std::shared_ptr<const TKColor> color);

    const std::shared_ptr<const TKColor>& color() const { return _color; }
    void setColor(std::shared_ptr<const TKColor> color);

    Size sizeThatFits(const Size& size) const override;
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::shared_ptr<const TKColor> _color;
};
