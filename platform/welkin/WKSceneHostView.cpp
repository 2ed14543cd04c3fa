#include "welkin/WKSceneHostView.h"

#include "welkin/WKSceneContent.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"

#include <algorithm>
#include <utility>

namespace {

WKSceneHostAppearanceStyle knownStyle(WKSceneHostAppearanceStyle style) {
    return style == WKSceneHostAppearanceStyle::LastContentPlaceholder ? style
                                                                       : WKSceneHostAppearanceStyle::Default;
}

// The size of the whole content in points: that of its largest picture.
Size sizeOfContent(const WKSceneContent& content) {
    Size size;
    for (const WKSceneContent::Picture& picture : content.pictures()) {
        size.width = std::max(size.width, picture.surface->width() / picture.scale);
        size.height = std::max(size.height, picture.surface->height() / picture.scale);
    }
    return size;
}

} // namespace

WKSceneHostView::WKSceneHostView(std::string requester, WKSceneHostAppearanceStyle appearanceStyle,
                                 const Rect& frame)
    : TKView(frame), _requester(std::move(requester)), _appearanceStyle(knownStyle(appearanceStyle)) {}

std::string WKSceneHostView::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendRectWithName(frame(), "frame");
    builder.appendStringWithName(_requester, "requester");
    builder.appendBoolWithName(_hosting, "hosting");
    return builder.build();
}

void WKSceneHostView::setBackgroundColorWhileHosting(std::shared_ptr<const TKColor> color) {
    _hasBackgroundColorWhileHosting = true;
    _backgroundColorWhileHosting = std::move(color);
    if (_hosting) {
        setBackgroundColor(_backgroundColorWhileHosting);
    }
}

void WKSceneHostView::_showLiveContentBackgroundColor(const std::shared_ptr<const WKSceneContent>& content,
                                                      std::shared_ptr<const TKColor> backgroundColor) {
    _hosting = true;
    setBackgroundColor(_hasBackgroundColorWhileHosting ? _backgroundColorWhileHosting
                                                       : std::move(backgroundColor));
    _replaceContentLayer(content->layerWithBounds({{0, 0}, sizeOfContent(*content)}));
}

void WKSceneHostView::_stopHostingClearing(bool clear) {
    _hosting = false;
    if (clear || _appearanceStyle == WKSceneHostAppearanceStyle::Default) {
        setBackgroundColor(nullptr);
        _replaceContentLayer(nullptr);
    }
}

void WKSceneHostView::_replaceContentLayer(std::shared_ptr<TKLayer> layer) {
    if (_contentLayer) {
        _contentLayer->removeFromSuperlayer();
    }
    _contentLayer = std::move(layer);
    if (_contentLayer) {
        // Beneath the layers of any subviews the owner adds.
        this->layer()->insertSublayerAtIndex(_contentLayer, 0);
    }
}
