/*
 * Touches are turned off in the constructor, so a builder only has to choose the content; the
 * token keeps outside code from using that constructor, which std::make_shared needs to be public.
 */
#include "animations/KSZoomView.h"

#include "graphics/TKColor.h"

std::shared_ptr<KSZoomView> KSZoomView::blackZoomViewWithFrame(const Rect& frame) {
    auto view = std::make_shared<KSZoomView>(ConstructionToken(), frame);
    view->setBackgroundColor(TKColor::blackColor());
    return view;
}

KSZoomView::KSZoomView(ConstructionToken, const Rect& frame) : TKView(frame) { setUserInteractionEnabled(false); }

bool KSZoomView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}
