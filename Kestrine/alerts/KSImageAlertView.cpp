#include "alerts/KSImageAlertView.h"

#include "alerts/KSBevelView.h"
#include "base/KSImageHelpers.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <cmath>

namespace {

// The picture's size in its box and the share of it cut off.
struct Fit {
    float width;
    float height;
    float cutOff;
};

Fit fitIntoBox(float w, float h) {
    const auto maxWidth = static_cast<float>(KSImageAlertView::kMaxImageWidth);
    const auto maxHeight = static_cast<float>(KSImageAlertView::kMaxImageHeight);
    if (h <= maxHeight) {
        return w > maxWidth ? Fit{maxWidth, h, (w - maxWidth) / w} : Fit{w, h, 0};
    }
    // Two thirds of the box's height.
    const float narrowest = 248.0f / 3.0f;
    if (w <= narrowest) {
        return {w, maxHeight, (h - maxHeight) / h};
    }
    const float ratio = w / h;
    const float widthAtBoxHeight = w * maxHeight / h;
    if (ratio > 1.5f) {
        return {maxWidth, maxHeight, (widthAtBoxHeight - maxWidth) / widthAtBoxHeight};
    }
    if (ratio < 2.0f / 3.0f) {
        const float height = h * narrowest / w;
        return {narrowest, maxHeight, (height - maxHeight) / height};
    }
    return {widthAtBoxHeight, maxHeight, 0};
}

void moveDown(const std::shared_ptr<TKView>& view, double by) {
    if (view) {
        Rect frame = view->frame();
        frame.origin.y += by;
        view->setFrame(frame);
    }
}

} // namespace

void KSImageAlertView::setImage(const std::shared_ptr<TKImage>& image) {
    for (const long tag : {kImageViewTag, kBevelViewTag}) {
        while (const auto tagged = viewWithTag(tag)) {
            tagged->removeFromSuperview();
        }
    }
    _showingImage = false;
    if (!image) {
        return;
    }
    std::shared_ptr<TKImage> shown = image;
    if (shown->size().width > kMaxImageWidth || shown->size().height > kMaxImageHeight) {
        shown = ksg_thumbnailFitToSize(shown, {kMaxImageWidth, kMaxImageHeight});
        if (!shown) {
            return;
        }
    }
    const Fit fit = fitIntoBox(static_cast<float>(shown->size().width), static_cast<float>(shown->size().height));
    if (fit.cutOff >= 0.5f) {
        return;
    }
    _showingImage = true;
    const double width = std::floor(fit.width);
    const double height = std::floor(fit.height);
    const auto bevel = std::make_shared<KSBevelView>(Rect{{0, 0}, {width + 2, height + 3}});
    bevel->layer()->setContentsOpaque(false);
    bevel->setTag(kBevelViewTag);
    addSubview(bevel);
    const auto imageView = std::make_shared<TKImageView>(shown);
    imageView->setFrame({{0, 0}, {width, height}});
    imageView->setContentMode(TKViewContentMode::ScaleToFill);
    imageView->setClipsToBounds(true);
    imageView->setTag(kImageViewTag);
    addSubview(imageView);
}

void KSImageAlertView::layout() {
    const auto& host = KSShellServices::current().base().windowHost();
    const bool landscape = host && TKInterfaceOrientationIsLandscape(host->activeInterfaceOrientation());
    const long titleLines = numberOfTitleLines();
    bool pictureShows = false;
    if (_showingImage) {
        setBodyTextMaxLineCount(landscape == (titleLines == 1) ? 1 : 2);
        setTitleMaxLineCount(3);
        pictureShows = numberOfButtons() <= 2 && !(landscape && titleLines > 1);
    }
    TKClassicAlertView::layout();
    const auto imageView = viewWithTag(kImageViewTag);
    const auto bevel = viewWithTag(kBevelViewTag);
    for (const auto& view : {imageView, bevel}) {
        if (view) {
            view->setHidden(!pictureShows);
        }
    }
    if (!pictureShows || !imageView || !bevel) {
        return;
    }
    const Rect bounds = this->bounds();
    const Rect title = titleLabel() ? titleLabel()->frame() : Rect{};
    Rect bevelFrame = bevel->frame();
    bevelFrame.origin = {std::floor((bounds.size.width - bevelFrame.size.width) * 0.5),
                         title.origin.y + title.size.height + 8};
    bevel->setFrame(bevelFrame);
    imageView->setFrame({{bevelFrame.origin.x + 1, bevelFrame.origin.y + 1}, imageView->frame().size});

    const double extra = bevelFrame.size.height + 4;
    Rect frame = this->frame();
    frame.size.height += extra;
    setFrame(frame);
    for (const auto& button : buttons()) {
        moveDown(button, extra);
    }
    moveDown(bodyTextLabel(), extra);
}
