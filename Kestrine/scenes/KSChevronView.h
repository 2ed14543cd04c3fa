#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class TKColor;

// A small flat chevron, drawn in one colour as a backdrop overlay: the
// grabber the side switcher shows above the card being pulled.
class KSChevronView final : public TKView {
public:
    static constexpr double kWidth = 36;
    static constexpr double kHeight = 11;

    explicit KSChevronView(std::shared_ptr<const TKColor> color);

    const std::shared_ptr<const TKColor>& color() const { return _color; }
    void setColor(std::shared_ptr<const TKColor> color);
    // How the chevron blends with what lies below (0 none, 1 normal, 3 plus-lighter).
    std::int64_t backdropOverlayBlendMode() const { return _backdropOverlayBlendMode; }
    void setBackdropOverlayBlendMode(std::int64_t mode) { _backdropOverlayBlendMode = mode; }

    Size sizeThatFits(const Size& size) const override;
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::shared_ptr<const TKColor> _color;
    std::int64_t _backdropOverlayBlendMode = 1;
};
