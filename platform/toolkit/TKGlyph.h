#pragma once

#include "graphics/Geometry.h"
#include "toolkit/TKView.h"

#include <memory>

class TKColor;
class TKGraphicsContext;

// The small pictures the shell's chrome draws for a matter of the system (the
// status bar's items, the control centre's switches), each made of plain
// shapes in one colour.
enum class TKGlyph {
    // A plane seen from above, nose to the right.
    Airplane,
    // Three arcs fanning up from a dot.
    WiFi,
    // A padlock inside an arrow that goes most of the way round.
    RotationLock,
    // A bell struck through: the ringer is silent.
    Silent,
};

// Draws `glyph` in `color` filling the square of `side` points whose top left
// corner is `origin`.
void TKDrawGlyph(TKGraphicsContext& context, TKGlyph glyph, const TKColor& color, Point origin, double side);

// A view that shows one glyph in a colour, as large as its bounds' shorter
// side allows, centred. Main thread only.
class TKGlyphView final : public TKView {
public:
    TKGlyphView(TKGlyph glyph, std::shared_ptr<const TKColor> color);

    TKGlyph glyph() const { return _glyph; }
    const std::shared_ptr<const TKColor>& glyphColor() const { return _color; }
    void setGlyphColor(std::shared_ptr<const TKColor> color);

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    const TKGlyph _glyph;
    std::shared_ptr<const TKColor> _color;
};
