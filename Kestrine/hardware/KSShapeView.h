#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class TKBezierPath;
class TKColor;

// A view that is a filled path: the path in the view's space, filled in its
// fill colour with its fill rule (1 even-odd, anything else non-zero). With
// no path or no fill colour it draws nothing. It takes no touches. Main
// thread only.
class KSShapeView final : public TKView {
public:
    static constexpr std::int64_t kEvenOddFillRule = 1;

    explicit KSShapeView(const Rect& frame);

    const std::shared_ptr<const TKBezierPath>& path() const { return _path; }
    void setPath(std::shared_ptr<const TKBezierPath> path);
    const std::shared_ptr<const TKColor>& fillColor() const { return _fillColor; }
    void setFillColor(std::shared_ptr<const TKColor> color);
    std::int64_t fillRule() const { return _fillRule; }
    void setFillRule(std::int64_t rule);

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::shared_ptr<const TKBezierPath> _path;
    std::shared_ptr<const TKColor> _fillColor;
    std::int64_t _fillRule = 0;
};
