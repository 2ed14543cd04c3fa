/*
 * Shows one image view stretched over the view's bounds, holding a white line of the given alpha.
 * The image comes from the persistent cache, or is drawn once and stored there under a key made
 * from height and alpha. Views are made through the factory function, which puts the image view in
 * the hierarchy; layout then keeps its frame equal to the bounds.
 */
#include "homescreen/KSHighlightView.h"

#include "base/KSScreenScale.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "toolkit/TKImageView.h"

#include <algorithm>
#include <fmt/format.h>

KSHighlightView::KSHighlightView(const Rect& frame, double highlightAlpha, double highlightHeight)
    : TKView(frame), _highlightAlpha(std::clamp(highlightAlpha, 0.0, 1.0)), _highlightHeight(highlightHeight) {
    _highlight = std::make_shared<TKImageView>(_highlightImageWithHeightAlpha(_highlightHeight, _highlightAlpha));
    _highlight->setFrame(bounds());
}

std::shared_ptr<KSHighlightView> KSHighlightView::withFrameHighlightAlphaHighlightHeight(const Rect& frame,
                                                                                       double highlightAlpha,
                                                                                       double highlightHeight) {
    auto view = std::make_shared<KSHighlightView>(frame, highlightAlpha, highlightHeight);
    // The constructor only creates the image view; it is added here, so a view built straight from
    // the constructor does not show its line.
    view->addSubview(view->_highlight);
    return view;
}

std::string KSHighlightView::_highlightImageKey(double height, double alpha) {
    // Alpha 0.2 and height 0.5 give "highlight-0.20a-0.5h". Values that round to the same text
    // share one image.
    return fmt::format("highlight-{:.2f}a-{:.1f}h", alpha, height);
}

std::shared_ptr<TKImage> KSHighlightView::_highlightImageWithHeightAlpha(double height, double alpha) {
    const std::shared_ptr<KSFMappedImageCache> cache = KSFMappedImageCache::systemAppPersistenteCache();
    const std::string key = _highlightImageKey(height, alpha);
    // The image is shared through the cache with other views of the same key, so it must not be
    // changed despite the dropped const.
    if (auto cached = cache->imageForKey(key)) return std::const_pointer_cast<TKImage>(cached);
    // One pixel column per point of scale: a clear point, the line, a clear point.
    const double scale = KSScreenScale();
    // The context has scale 1, so sizes here are in pixels. At screen scale 2 a line of height 1
    // gives a bitmap 2 wide and 6 high: rows 0 and 1 clear, 2 and 3 filled, 4 and 5 clear.
    TKGraphicsBeginImageContextWithOptions({scale, (height + 2) * scale}, false, 1);
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    context->setFillColor(*TKColor::withWhiteAlpha(1, alpha));
    context->fillRect({{0, scale}, {scale, height * scale}});
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    cache->setImageForKey(image, key);
    return image;
}

void KSHighlightView::layoutSubviews() {
    TKView::layoutSubviews();
    _highlight->setFrame(bounds());
}
