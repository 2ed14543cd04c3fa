#pragma once

#include "toolkit/TKImageView.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TKColor;
class TKImage;
class TKDistanceFieldLayer;
class TKLayerHost;

// A view with a clear background that draws a rounded border through its
// layer.
class KSRoundedRectBorderView final : public TKView {
public:
    explicit KSRoundedRectBorderView(const Rect& frame = Rect{});

    double cornerRadius() const;
    void setCornerRadius(double radius);
    double borderWidth() const;
    void setBorderWidth(double width);
    std::shared_ptr<const TKColor> borderColor() const;
    void setBorderColor(std::shared_ptr<const TKColor> color);
};

// A linear gradient over the whole view, from `startPoint` to `endPoint` in
// unit coordinates of its bounds (top centre to bottom centre at first),
// through `colors` at `locations` (evenly spread when they do not match).
class KSGradientView final : public TKView {
public:
    explicit KSGradientView(const Rect& frame = Rect{});

    const std::vector<std::shared_ptr<const TKColor>>& colors() const { return _colors; }
    const std::vector<std::shared_ptr<const TKColor>>& color() const { return _colors; }
    void setColors(std::vector<std::shared_ptr<const TKColor>> colors);
    const std::vector<double>& locations() const { return _locations; }
    void setLocations(std::vector<double> locations);
    Point startPoint() const { return _startPoint; }
    void setStartPoint(const Point& point);
    Point endPoint() const { return _endPoint; }
    void setEndPoint(const Point& point);

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::vector<std::shared_ptr<const TKColor>> _colors;
    std::vector<double> _locations;
    Point _startPoint{0.5, 0};
    Point _endPoint{0.5, 1};
};

// A view whose layer is a distance-field layer: its contents read as a
// distance field, drawn as its properties say (TKDistanceFieldLayer).
// Changes of the foreground colour, the sharpness and the offset animate.
class KSDistanceFieldView final : public TKView, public TKPropertyAnimating {
public:
    explicit KSDistanceFieldView(const Rect& frame = Rect{});

    const std::string& renderMode() const;
    void setRenderMode(std::string mode);
    bool invertsShape() const;
    void setInvertsShape(bool inverts);
    const std::shared_ptr<const TKColor>& foregroundColor() const;
    void setForegroundColor(std::shared_ptr<const TKColor> color);
    double offset() const;
    void setOffset(double offset);
    double sharpness() const;
    void setSharpness(double sharpness);
    double lineWidth() const;
    void setLineWidth(double width);

    // true for "foregroundColor", "sharpness" and "offset", and for what
    // every view animates.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;

private:
    TKDistanceFieldLayer& _distanceFieldLayer() const;
};

// A view whose layer shows another render context by its identifier.
class KSLayerHostView final : public TKView {
public:
    explicit KSLayerHostView(const Rect& frame = Rect{});

    std::uint32_t contextID() const;
    void setContextID(std::uint32_t contextID);
    bool inheritsSecurity() const;
    void setInheritsSecurity(bool inherits);

private:
    TKLayerHost& _layerHost() const;
};

// One slice of a pie chart: its value and colour.
class KSPieChartSlice final : public Object {
public:
    KSPieChartSlice(double value, std::shared_ptr<const TKColor> fillColor)
        : _value(value), _fillColor(std::move(fillColor)) {}
    static std::shared_ptr<KSPieChartSlice> sliceWithValueFillColor(double value,
                                                                    std::shared_ptr<const TKColor> fillColor) {
        return std::make_shared<KSPieChartSlice>(value, std::move(fillColor));
    }

    double value() const { return _value; }
    const std::shared_ptr<const TKColor>& fillColor() const { return _fillColor; }

private:
    double _value;
    std::shared_ptr<const TKColor> _fillColor;
};

// A disc divided into slices in proportion to their values, the first one
// starting at twelve o'clock and each following clockwise.
class KSPieChartView final : public TKView {
public:
    explicit KSPieChartView(const Rect& frame = Rect{});

    const std::vector<std::shared_ptr<KSPieChartSlice>>& slices() const { return _slices; }
    void setSlices(std::vector<std::shared_ptr<KSPieChartSlice>> slices);
    double valueTotal() const { return _valueTotal; }

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::vector<std::shared_ptr<KSPieChartSlice>> _slices;
    double _valueTotal = 0;
    double _defaultRotation;
};

// An image view whose image exists only while it is in a window: it is made
// by the generation block on entering one and dropped on leaving the last.
// Only the block decides the image; setImage does nothing.
class KSAutoPurgingImageView final : public TKImageView {
public:
    explicit KSAutoPurgingImageView(std::function<std::shared_ptr<TKImage>()> imageGenerationBlock);

    void setImage(std::shared_ptr<TKImage> image);
    void didMoveToWindow() override;

private:
    std::function<std::shared_ptr<TKImage>()> _imageGenerationBlock;
};
