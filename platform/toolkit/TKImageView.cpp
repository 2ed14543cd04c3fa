#include "toolkit/TKImageView.h"

#include "graphics/TKImage.h"
#include "toolkit/TKTransitionAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

Rect frameOfImage(const std::shared_ptr<TKImage>& image) {
    return {{0, 0}, image ? image->size() : Size{0, 0}};
}

// The part of a resizable image that stretches, in unit coordinates: all
// but its caps (caps wider than the image shrink in proportion to meet, as
// when the image is drawn).
Rect contentsCenterOfImage(const std::shared_ptr<TKImage>& image) {
    const Rect whole = Rect::make(0, 0, 1, 1);
    if (!image || image->capInsets() == EdgeInsets{}) {
        return whole;
    }
    const Size size = image->size();
    if (!(size.width > 0) || !(size.height > 0)) {
        return whole;
    }
    const EdgeInsets caps = image->capInsets();
    auto span = [](double start, double end, double length) {
        start = std::max(start, 0.0);
        end = std::max(end, 0.0);
        const double fit = start + end > length ? length / (start + end) : 1;
        return std::pair{start * fit / length, (length - (start + end) * fit) / length};
    };
    const auto [x, width] = span(caps.left, caps.right, size.width);
    const auto [y, height] = span(caps.top, caps.bottom, size.height);
    return Rect::make(x, y, width, height);
}

} // namespace

const std::string& TKLayerContentsGravityForContentMode(TKViewContentMode mode) {
    // Redraw stretches what was drawn until the view draws again.
    static const std::map<TKViewContentMode, const std::string*> gravities{
        {TKViewContentMode::ScaleToFill, &TKLayerContentsGravityResize},
        {TKViewContentMode::ScaleAspectFit, &TKLayerContentsGravityResizeAspect},
        {TKViewContentMode::ScaleAspectFill, &TKLayerContentsGravityResizeAspectFill},
        {TKViewContentMode::Redraw, &TKLayerContentsGravityResize},
        {TKViewContentMode::Center, &TKLayerContentsGravityCenter},
        {TKViewContentMode::Top, &TKLayerContentsGravityTop},
        {TKViewContentMode::Bottom, &TKLayerContentsGravityBottom},
        {TKViewContentMode::Left, &TKLayerContentsGravityLeft},
        {TKViewContentMode::Right, &TKLayerContentsGravityRight},
        {TKViewContentMode::TopLeft, &TKLayerContentsGravityTopLeft},
        {TKViewContentMode::TopRight, &TKLayerContentsGravityTopRight},
        {TKViewContentMode::BottomLeft, &TKLayerContentsGravityBottomLeft},
        {TKViewContentMode::BottomRight, &TKLayerContentsGravityBottomRight},
    };
    const auto gravity = gravities.find(mode);
    return gravity == gravities.end() ? TKLayerContentsGravityResize : *gravity->second;
}

TKImageView::TKImageView(std::shared_ptr<TKImage> image) : TKView(frameOfImage(image)), _image(std::move(image)) {
    layer()->setContentsGravity(TKLayerContentsGravityForContentMode(_contentMode));
    _updateContents();
}

std::shared_ptr<TKImageView> TKImageView::withImage(std::shared_ptr<TKImage> image) {
    return std::make_shared<TKImageView>(std::move(image));
}

void TKImageView::setImage(std::shared_ptr<TKImage> image) {
    _image = std::move(image);
    _updateContents();
}

void TKImageView::setHighlightedImage(std::shared_ptr<TKImage> image) {
    _highlightedImage = std::move(image);
    _updateContents();
}

void TKImageView::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    _updateContents();
}

void TKImageView::setContentMode(TKViewContentMode mode) {
    _contentMode = mode;
    layer()->setContentsGravity(TKLayerContentsGravityForContentMode(mode));
}

void TKImageView::crossfadeToImage(std::shared_ptr<TKImage> image, TimeInterval duration) {
    if (std::isfinite(duration) && duration > 0) {
        // The layer keeps what it shows now as the transition's old contents.
        auto fade = TKTransitionAnimation::animation();
        fade->setDuration(duration);
        layer()->addAnimationForKey(fade, "contents");
    }
    setImage(std::move(image));
}

Size TKImageView::sizeThatFits(const Size&) const {
    return frameOfImage(_shownImage()).size;
}

const std::shared_ptr<TKImage>& TKImageView::_shownImage() const {
    return _highlighted && _highlightedImage ? _highlightedImage : _image;
}

void TKImageView::_updateContents() {
    const std::shared_ptr<TKImage>& shown = _shownImage();
    if (shown) {
        layer()->setContentsScale(shown->scale());
    }
    layer()->setContentsCenter(contentsCenterOfImage(shown));
    layer()->setContents(shown);
}
