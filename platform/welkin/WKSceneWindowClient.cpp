/*
 * Puts a window's layer into its scene while the window is shown, and supplies that layer with
 * pictures of the window while the scene is hosted. Changes of visibility, of the active requester
 * and of validity all end in _update, which works out the wanted state afresh and compares it with
 * _contentMoved to see whether anything has to switch. Switching to hosted saves the window's
 * alpha, hides the window and starts a run loop observer that redraws it; switching back stops the
 * observer and restores the alpha.
 */
#include "welkin/WKSceneWindowClient.h"

#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSSceneSettings.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/AffineTransform.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <cmath>

namespace {

// Right after the layer commit of the turn (which runs at 1'000'000).
constexpr long kFrameObserverOrder = 1'000'001;

// The window layer's own geometry, from its bounds space into the screen's.
AffineTransform windowToScreen(const TKLayer& layer) {
    const Rect bounds = layer.bounds();
    const Point anchor = layer.anchorPoint();
    const Point position = layer.position();
    // Moves the anchor point to the origin, so that the layer's transform acts about it, then
    // moves it to the layer's position. With bounds of 100 by 200 at the origin, anchor (0.5,
    // 0.5), position (60, 120) and no transform, the corner (0, 0) goes to (-50, -100) and ends at
    // (10, 20).
    return AffineTransform::makeTranslation(-bounds.minX() - anchor.x * bounds.width(),
                                            -bounds.minY() - anchor.y * bounds.height())
        .concat(layer.affineTransform())
        .concat(AffineTransform::makeTranslation(position.x, position.y));
}

} // namespace

std::shared_ptr<WKSceneWindowClient> WKSceneWindowClient::clientWithWindowScene(const std::shared_ptr<TKWindow>& window,
                                                                                const std::shared_ptr<WKScene>& scene) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(window != nullptr);
    KS_PARAMETER_ASSERT(scene != nullptr);
    // The constructor is private, so std::make_shared cannot reach it. Registering and the first
    // update wait until a shared_ptr owns the client, as both may need one.
    std::shared_ptr<WKSceneWindowClient> client(new WKSceneWindowClient(window, scene));
    scene->hostManager()->addObserver(client);
    client->_update();
    return client;
}

// Reads the window's level at once, so `window` must have been checked before; the layer is made
// with the level the window has now.
WKSceneWindowClient::WKSceneWindowClient(const std::shared_ptr<TKWindow>& window, const std::shared_ptr<WKScene>& scene)
    : _window(window), _scene(scene), _layer(std::make_shared<WKSceneLayer>(window->windowLevel())) {}

WKSceneWindowClient::~WKSceneWindowClient() {
    // Ends only the observer. The layer and the window's alpha are put back by invalidate(), not
    // here.
    if (_frameObserver) {
        _frameObserver->invalidate();
    }
}

void WKSceneWindowClient::windowDidChangeVisibility() {
    KS_ASSERT_MAIN_THREAD();
    _update();
}

void WKSceneWindowClient::invalidate() {
    KS_ASSERT_MAIN_THREAD();
    if (_invalidated) {
        return;
    }
    // Set before _update, which then sees the window as not shown, takes the layer out and
    // restores the alpha.
    _invalidated = true;
    _activeRequester.clear();
    _update();
    if (const std::shared_ptr<WKScene> scene = _scene.lock()) {
        scene->hostManager()->removeObserver(this);
    }
}

void WKSceneWindowClient::sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>& /*manager*/,
                                                                const std::string& requester) {
    if (_invalidated) {
        return;
    }
    // The latest requester replaces an earlier one; only one name is kept.
    _activeRequester = requester;
    _update();
}

void WKSceneWindowClient::sceneHostManagerWillDeactivateRequester(
    const std::shared_ptr<WKSceneHostManager>& /*manager*/, const std::string& requester) {
    // With A activated and then B, the end of A changes nothing, because B is the one remembered.
    // The end of B gives the window its content back, even if A has not ended.
    if (requester != _activeRequester) {
        return;
    }
    _activeRequester.clear();
    _update();
}

void WKSceneWindowClient::_update() {
    const std::shared_ptr<TKWindow> window = _window.lock();
    const std::shared_ptr<WKScene> scene = _scene.lock();
    // A scene that is gone or no longer valid counts like a hidden window, so hosting ends and the
    // window gets its alpha back in that case too.
    const bool shown = !_invalidated && window && !window->isHidden() && scene && scene->isValid();
    if (scene) {
        if (shown) {
            scene->layerManager()->addLayer(_layer);
        } else {
            scene->layerManager()->removeLayer(_layer);
        }
    }
    if (window) {
        // Shown on its own, the window is seen where its scene is.
        window->_setSceneOrigin(shown && scene->settings() ? scene->settings()->frame().origin : Point());
    }
    const bool moved = shown && isHosted();
    // Only the switch itself saves the alpha. Were it saved on every update, a second one would
    // record the 0 set here, and a window that had 0.8 would come back invisible.
    if (moved && !_contentMoved) {
        _windowAlpha = window->alpha();
        // The content moves at once, whatever animation is under way.
        TKView::performWithoutAnimation([&window] { window->setAlpha(0); });
        _contentMoved = true;
        _startFrames();
    } else if (!moved && _contentMoved) {
        // Reset even when the window is gone, so that the observer stops in any case.
        _contentMoved = false;
        _stopFrames();
        if (window) {
            TKView::performWithoutAnimation([this, &window] { window->setAlpha(_windowAlpha); });
        }
    }
    if (moved) {
        // The host view about to show the scene takes this picture.
        _drawFrame();
    }
}

void WKSceneWindowClient::_drawFrame() {
    const std::shared_ptr<TKWindow> window = _window.lock();
    if (!window) {
        return;
    }
    const std::shared_ptr<TKScreen> screen = window->screen() ? window->screen() : TKScreen::mainScreen();
    const double scale = screen->scale();
    // The picture covers the scene, whose space the window's frame is in.
    const std::shared_ptr<WKScene> scene = _scene.lock();
    // A frame with a negative width or height is standardized first, so the size used for the
    // pixels is not negative.
    const Size size = scene && scene->settings() ? scene->settings()->frame().standardized().size
                                                 : screen->bounds().size;
    // Rounded up so that a partly covered last pixel is kept: 187.5 points at scale 3 are 562.5
    // pixels and give 563.
    const std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(
        int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)));
    // The layer then keeps the picture it had.
    if (!surface) {
        return;
    }
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsContext::contextWithPixelSurfaceScale(surface, scale);
    const std::shared_ptr<TKLayer>& layer = window->layer();
    // From here on drawing is in the window layer's bounds space and lands where the window stands
    // in the scene.
    context->concatCTM(windowToScreen(*layer));
    // The window itself is see-through on the screen meanwhile, so its own
    // background and its sublayers are drawn here one by one.
    if (const std::shared_ptr<const TKColor> background = layer->backgroundColor()) {
        context->setFillColor(*background);
        context->fillRect(layer->bounds());
    }
    for (const std::shared_ptr<TKLayer>& sublayer : layer->sublayers()) {
        TKRenderer::renderLayerInContext(sublayer, *context);
    }
    context->pixelBuffer();
    // Handed over only once everything is drawn, so the layer is not given a half-finished
    // picture.
    _layer->setSurfaceScale(surface, scale);
}

void WKSceneWindowClient::_startFrames() {
    // The client owns the observer and the observer owns this closure, so a strong reference here
    // would keep the client alive in a cycle.
    const std::weak_ptr<WKSceneWindowClient> weakSelf = sharedFromThis<WKSceneWindowClient>();
    _frameObserver = std::make_shared<RunLoopObserver>(
        RunLoopActivity::BeforeWaiting, true, kFrameObserverOrder, [weakSelf](RunLoopObserver&, RunLoopActivities) {
            const std::shared_ptr<WKSceneWindowClient> self = weakSelf.lock();
            const std::shared_ptr<WKScene> scene = self ? self->_scene.lock() : nullptr;
            if (!scene || !self->_contentMoved) {
                return;
            }
            self->_drawFrame();
            // Told after the drawing, when the layer already has the new picture.
            scene->hostManager()->clientDidDrawFrame();
        });
    RunLoop::main().addObserverForMode(_frameObserver, RunLoopMode::Common);
}

void WKSceneWindowClient::_stopFrames() {
    if (_frameObserver) {
        _frameObserver->invalidate();
        _frameObserver = nullptr;
    }
}
