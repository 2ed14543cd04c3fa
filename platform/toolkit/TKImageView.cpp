#include "toolkit/TKImageView.h"

#include "graphics/TKImage.h"
#include "toolkit/TKTransitionAnimation.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

Rect frameOfImage(const std::shared_ptr<TKImage>& image) {
    return {{0, 0}, image ? image->size() : Size{0, 0}};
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
    layer()->setContents(shown);
}
