/*
 * Shows a scene to one requester as a single content layer at the bottom of the view, and sends
 * taps on it back to the scene's client. Calls from the manager swap that layer, while _hosting
 * and _hasHosted record whether the content is live now and whether it ever was. The scene's
 * interface orientation is used both ways: content gets the inverse turn on its way in, and tap
 * points the forward turn on their way out. A tap spans two touch calls, joined by
 * _touchDownPoint.
 */
#include "welkin/WKSceneHostView.h"

#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneContent.h"
#include "welkin/WKSSceneSettings.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "graphics/InterfaceOrientation.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far a finger may move between going down and up and still tap.
constexpr double kTapSlop = 10;

// A value the enum does not list, such as a raw 1, becomes Default, so the rest of the class has
// just two styles to tell apart.
WKSceneHostAppearanceStyle knownStyle(WKSceneHostAppearanceStyle style) {
    return style == WKSceneHostAppearanceStyle::LastContentPlaceholder ? style
                                                                       : WKSceneHostAppearanceStyle::Default;
}

// The size of the whole content in points: that of its largest picture.
Size sizeOfContent(const WKSceneContent& content) {
    // Surfaces are measured in pixels, so each is divided by its own scale: 750 by 1334 at scale 2
    // gives 375 by 667 points. Width and height are compared separately and may come from
    // different pictures.
    Size size;
    for (const WKSceneContent::Picture& picture : content.pictures()) {
        size.width = std::max(size.width, picture.surface->width() / picture.scale);
        size.height = std::max(size.height, picture.surface->height() / picture.scale);
    }
    return size;
}

// The scene's interface orientation; portrait for a scene without one.
TKInterfaceOrientation orientationOfScene(const std::shared_ptr<WKScene>& scene) {
    const TKInterfaceOrientation orientation =
        scene && scene->settings() ? scene->settings()->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    // The settings may hold a value that is no orientation, and the callers need one they can turn
    // by.
    return TKInterfaceOrientationIsValid(orientation) ? orientation : TKInterfaceOrientation::Portrait;
}

} // namespace

WKSceneHostView::WKSceneHostView(std::string requester, WKSceneHostAppearanceStyle appearanceStyle,
                                 const Rect& frame, std::weak_ptr<WKScene> scene)
    : TKView(frame), _requester(std::move(requester)), _appearanceStyle(knownStyle(appearanceStyle)),
      _scene(std::move(scene)) {}

void WKSceneHostView::touchesBeganWithEvent(const TKTouchSet& touches,
                                            const std::shared_ptr<TKEvent>& event) {
    TKView::touchesBeganWithEvent(touches, event);
    // A tap is one finger.
    _touchDownPoint.reset();
    // The reset above comes first so that a start with two fingers leaves no older point for a
    // later lift to match.
    if (touches.size() == 1) {
        _touchDownPoint = touches.front()->locationInView(sharedFromThis<TKView>());
    }
}

void WKSceneHostView::touchesEndedWithEvent(const TKTouchSet& touches,
                                            const std::shared_ptr<TKEvent>& event) {
    TKView::touchesEndedWithEvent(touches, event);
    // Taken and cleared in one step, so a touch down serves for one tap at most, even if the
    // checks below reject it.
    const std::optional<Point> downPoint = std::exchange(_touchDownPoint, std::nullopt);
    std::shared_ptr<WKScene> scene = _scene.lock();
    if (!downPoint || touches.size() != 1 || !_hosting || !scene || !scene->client()) {
        return;
    }
    const Point upPoint = touches.front()->locationInView(sharedFromThis<TKView>());
    // The straight distance in the view: 6 across and 8 down makes exactly 10 and still counts as
    // a tap.
    if (std::hypot(upPoint.x - downPoint->x, upPoint.y - downPoint->y) > kTapSlop) {
        return;
    }
    // From the interface back into the portrait frame the client draws in.
    const TKInterfaceOrientation orientation = orientationOfScene(scene);
    const Size frameSize = scene->settings()->frame().standardized().size;
    const Size interfaceSize = TKSizeForInterfaceOrientation(frameSize, orientation);
    // The turn is about the centre, so the point is taken relative to the interface's centre and
    // then put back relative to the frame's. With a 375 by 667 frame in landscape, the interface's
    // centre (333.5, 187.5) lands on (187.5, 333.5).
    const Point turned = TKInterfaceOrientationTransform(orientation).applyToPoint(
        Point{upPoint.x - interfaceSize.width / 2, upPoint.y - interfaceSize.height / 2});
    scene->client()->handleTapAtPoint(Point{turned.x + frameSize.width / 2, turned.y + frameSize.height / 2});
}

std::string WKSceneHostView::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendRectWithName(frame(), "frame");
    builder.appendStringWithName(_requester, "requester");
    builder.appendBoolWithName(_hosting, "hosting");
    return builder.build();
}

void WKSceneHostView::setBackgroundColorWhileHosting(std::shared_ptr<const TKColor> color) {
    // A flag of its own is needed because nullptr is a colour choice too (clear) and cannot stand
    // for "none set".
    _hasBackgroundColorWhileHosting = true;
    _backgroundColorWhileHosting = std::move(color);
    if (_hosting) {
        setBackgroundColor(_backgroundColorWhileHosting);
    }
}

void WKSceneHostView::_showLiveContentBackgroundColor(const std::shared_ptr<const WKSceneContent>& content,
                                                      std::shared_ptr<const TKColor> backgroundColor) {
    _hosting = true;
    // Nothing in this class sets this back, so from now on _wantsPlaceholderContent() is false.
    _hasHosted = true;
    setBackgroundColor(_hasBackgroundColorWhileHosting ? _backgroundColorWhileHosting
                                                       : std::move(backgroundColor));
    _replaceContentLayer(_layerForContent(*content));
}

bool WKSceneHostView::_wantsPlaceholderContent() const {
    return _appearanceStyle == WKSceneHostAppearanceStyle::LastContentPlaceholder && !_hasHosted;
}

// Leaves _hosting and _hasHosted alone, so the still picture takes no taps and a newer one may
// replace it.
void WKSceneHostView::_showPlaceholderContent(const std::shared_ptr<const WKSceneContent>& content) {
    _replaceContentLayer(_layerForContent(*content));
}

std::shared_ptr<TKLayer> WKSceneHostView::_layerForContent(const WKSceneContent& content) const {
    const Size size = sizeOfContent(content);
    std::shared_ptr<TKLayer> layer = content.layerWithBounds({{0, 0}, size});
    const TKInterfaceOrientation orientation = orientationOfScene(_scene.lock());
    if (orientation != TKInterfaceOrientation::Portrait) {
        // The inverse of the client's turn of its interface into the portrait frame.
        const Size interfaceSize = TKSizeForInterfaceOrientation(size, orientation);
        // With actions left on, the new position and transform could animate, and the content
        // would be seen turning into place.
        TKLayerTransaction::begin();
        TKLayerTransaction::setDisableActions(true);
        layer->setPosition({interfaceSize.width / 2, interfaceSize.height / 2});
        layer->setAffineTransform(TKInterfaceOrientationTransform(orientation).invert());
        TKLayerTransaction::commit();
    }
    return layer;
}

void WKSceneHostView::_stopHostingClearing(bool clear) {
    _hosting = false;
    // A view that keeps its last content leaves both layer and background as they are. After a
    // clear it stays empty until it hosts again or is given a picture, since _hasHosted is not
    // reset.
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
