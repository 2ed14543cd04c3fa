#include "base/KSCommonViews.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKGradient.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKDistanceFieldLayer.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

KSRoundedRectBorderView::KSRoundedRectBorderView(const Rect& frame) : TKView(frame) {
    setBackgroundColor(TKColor::clearColor());
}

double KSRoundedRectBorderView::cornerRadius() const { return layer()->cornerRadius(); }
void KSRoundedRectBorderView::setCornerRadius(double radius) { layer()->setCornerRadius(radius); }
double KSRoundedRectBorderView::borderWidth() const { return layer()->borderWidth(); }
void KSRoundedRectBorderView::setBorderWidth(double width) { layer()->setBorderWidth(width); }
std::shared_ptr<const TKColor> KSRoundedRectBorderView::borderColor() const { return layer()->borderColor(); }
void KSRoundedRectBorderView::setBorderColor(std::shared_ptr<const TKColor> color) {
    layer()->setBorderColor(std::move(color));
}

KSGradientView::KSGradientView(const Rect& frame) : TKView(frame) {}

void KSGradientView::setColors(std::vector<std::shared_ptr<const TKColor>> colors) {
    _colors = std::move(colors);
    setNeedsDisplay();
}

void KSGradientView::setLocations(std::vector<double> locations) {
    _locations = std::move(locations);
    setNeedsDisplay();
}

void KSGradientView::setStartPoint(const Point& point) {
    _startPoint = point;
    setNeedsDisplay();
}

void KSGradientView::setEndPoint(const Point& point) {
    _endPoint = point;
    setNeedsDisplay();
}

void KSGradientView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    const bool noColor = std::any_of(_colors.begin(), _colors.end(), [](const auto& color) { return !color; });
    if (!context || _colors.empty() || noColor) {
        return;
    }
    const auto gradient = TKGradient::withColorsLocations(
        _colors, _locations.size() == _colors.size() ? _locations : std::vector<double>{});
    const Rect bounds = this->bounds();
    const auto inBounds = [&bounds](const Point& unit) {
        return Point{bounds.origin.x + unit.x * bounds.size.width, bounds.origin.y + unit.y * bounds.size.height};
    };
    context->drawLinearGradient(*gradient, inBounds(_startPoint), inBounds(_endPoint), true);
}

KSDistanceFieldView::KSDistanceFieldView(const Rect& frame) : TKView(frame, std::make_shared<TKDistanceFieldLayer>()) {}

TKDistanceFieldLayer& KSDistanceFieldView::_distanceFieldLayer() const {
    return static_cast<TKDistanceFieldLayer&>(*layer());
}
const std::string& KSDistanceFieldView::renderMode() const { return _distanceFieldLayer().renderMode(); }
void KSDistanceFieldView::setRenderMode(std::string mode) { _distanceFieldLayer().setRenderMode(std::move(mode)); }
bool KSDistanceFieldView::invertsShape() const { return _distanceFieldLayer().invertsShape(); }
void KSDistanceFieldView::setInvertsShape(bool inverts) { _distanceFieldLayer().setInvertsShape(inverts); }
const std::shared_ptr<const TKColor>& KSDistanceFieldView::foregroundColor() const {
    return _distanceFieldLayer().foregroundColor();
}
void KSDistanceFieldView::setForegroundColor(std::shared_ptr<const TKColor> color) {
    _distanceFieldLayer().setForegroundColor(std::move(color));
}
double KSDistanceFieldView::offset() const { return _distanceFieldLayer().offset(); }
void KSDistanceFieldView::setOffset(double offset) { _distanceFieldLayer().setOffset(offset); }
double KSDistanceFieldView::sharpness() const { return _distanceFieldLayer().sharpness(); }
void KSDistanceFieldView::setSharpness(double sharpness) { _distanceFieldLayer().setSharpness(sharpness); }
double KSDistanceFieldView::lineWidth() const { return _distanceFieldLayer().lineWidth(); }
void KSDistanceFieldView::setLineWidth(double width) { _distanceFieldLayer().setLineWidth(width); }

bool KSDistanceFieldView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "foregroundColor" || key == "sharpness" || key == "offset" ||
           TKViewAnimatesPropertyByDefault(key);
}

KSLayerHostView::KSLayerHostView(const Rect& frame) : TKView(frame, std::make_shared<TKLayerHost>()) {}

TKLayerHost& KSLayerHostView::_layerHost() const { return static_cast<TKLayerHost&>(*layer()); }
std::uint32_t KSLayerHostView::contextID() const { return _layerHost().contextId(); }
void KSLayerHostView::setContextID(std::uint32_t contextID) { _layerHost().setContextId(contextID); }
bool KSLayerHostView::inheritsSecurity() const { return _layerHost().inheritsSecurity(); }
void KSLayerHostView::setInheritsSecurity(bool inherits) { _layerHost().setInheritsSecurity(inherits); }

KSPieChartView::KSPieChartView(const Rect& frame) : TKView(frame), _defaultRotation(-std::numbers::pi / 2) {
    setBackgroundColor(TKColor::clearColor());
}

void KSPieChartView::setSlices(std::vector<std::shared_ptr<KSPieChartSlice>> slices) {
    _slices = std::move(slices);
    float total = 0;
    for (const auto& slice : _slices) {
        total += static_cast<float>(slice->value());
    }
    _valueTotal = total;
    setNeedsDisplay();
}

void KSPieChartView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || _valueTotal <= 0) {
        return;
    }
    const Rect bounds = this->bounds();
    const double radius = std::min(bounds.size.width / 2, bounds.size.height / 2);
    const Point center{radius, radius};
    context->saveGState();
    context->translateCTM(radius, radius);
    context->rotateCTM(_defaultRotation);
    context->translateCTM(-radius, -radius);
    double running = 0;
    for (const auto& slice : _slices) {
        const double start = running / _valueTotal * 2 * std::numbers::pi;
        const double end = (running + slice->value()) / _valueTotal * 2 * std::numbers::pi;
        running += slice->value();
        if (!slice->fillColor()) {
            continue;
        }
        context->beginPath();
        context->moveToPoint(center);
        context->addLineToPoint({radius + radius * std::cos(start), radius + radius * std::sin(start)});
        context->addArc(center, radius, start, end, true);
        context->closePath();
        context->setFillColor(*slice->fillColor());
        context->fillPath();
    }
    context->restoreGState();
}

KSAutoPurgingImageView::KSAutoPurgingImageView(std::function<std::shared_ptr<TKImage>()> imageGenerationBlock)
    : _imageGenerationBlock(std::move(imageGenerationBlock)) {
    setFrame(Rect{});
}

void KSAutoPurgingImageView::setImage(std::shared_ptr<TKImage>) {}

void KSAutoPurgingImageView::didMoveToWindow() {
    TKImageView::didMoveToWindow();
    TKImageView::setImage(window() && _imageGenerationBlock ? _imageGenerationBlock() : nullptr);
}
