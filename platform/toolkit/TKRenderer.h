#pragma once

#include "toolkit/TKWindow.h"

#include "foundation/FileManager.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKGraphicsContext;
class TKLayer;
class TKPixelBuffer;
class TKPixelSurface;
class TKScreen;

// Composites layer trees into pixels: what the screen shows, a capture for a
// snapshot, a picture for a test. Every layer is drawn as its presentation
// layer shows it at the clock's media time, after its delegate has provided
// any contents it owes (TKLayer::displayIfNeeded; a view's drawing,
// TKView::_displayIfNeeded).
//
// A layer draws, in its bounds space: its backdrop (TKBackdropView), its
// background colour (rounded by the corner radius), its contents (a TKImage,
// placed by the contents gravity, the part at contentsRect, stretched around
// its contentsCenter with the rest at its natural size; for a distance field
// layer, the shape its image describes, made at the device pixels it covers;
// for a layer host, the visible window of its context with that window's
// origin at the host's, a window so shown being left out of its own place on
// the screen), its sublayers by z-position then in order (clipped to
// the rounded bounds when it masks to them), then its border. A layer that
// needs to be composited as one group is
// drawn offscreen first: with group opacity below 1 over more than one part,
// a mask layer, filters, a shadow, or a compositing filter other than the
// normal one. Then its filters run on the group (a blur by box passes, the
// colour filters through a colour matrix), the shadow is cast from the
// group's alpha (or the shadow path), and the group is drawn through the
// mask's alpha with the layer's opacity and blend mode. A vibrant layer whose
// settings blend (TKVibrantLayer) is drawn as one group too: its shape (all
// but its background and backdrop sublayer) is filled with what lies behind
// it blended as its settings say, through the shape's alpha, with its opacity.
//
// Transforms count by their affine part. Blend modes the graphics library
// does not provide (darken, lighten, colour burn, soft and hard light,
// difference, exclusion) are drawn normally, with a debug log line.
// Main-thread only.
class TKRenderer {
public:
    // The visible windows of `screen` (nullptr: the main screen), back to
    // front, in the screen's space at `scale` pixels per point. nullptr
    // (logged) when no surface of that size can be made.
    //
    // The renderer keeps the last such picture of each screen and what each
    // of its layers drew. When no one else holds it at the next call for that
    // screen at the same scale, that picture is redrawn in place, only where something
    // changed: where each layer whose stamp (TKLayer::_drawingStamp), place,
    // transform, opacity, clip or group changed, or that came or went, drew
    // before and draws now, with every layer there from the bottom up, and
    // all that a backdrop reads where it shows any of that. A change it cannot
    // bound (under a blur or a shadow, a new size) redraws it whole. Either
    // way its pixels are those of a whole new picture.
    static std::shared_ptr<TKPixelSurface> surfaceWithScreenScale(const std::shared_ptr<TKScreen>& screen,
                                                                  double scale);
    // The same, with only the windows whose level is at most `level`.
    static std::shared_ptr<TKPixelSurface>
    surfaceWithWindowsOfScreenAtOrBelowLevelScale(const std::shared_ptr<TKScreen>& screen,
                                                  TKWindowLevel level, double scale);
    // The same, leaving out the windows in `excluded`.
    static std::shared_ptr<TKPixelSurface>
    surfaceWithScreenExcludingWindowsScale(const std::shared_ptr<TKScreen>& screen,
                                           const std::vector<std::shared_ptr<TKWindow>>& excluded, double scale);
    // One window in its bounds space (its own transform left out).
    static std::shared_ptr<TKPixelSurface> surfaceWithWindowScale(const std::shared_ptr<TKWindow>& window,
                                                                  double scale);
    // One layer's tree in the layer's bounds space (its position and
    // transform left out; its opacity, mask and the rest kept).
    static std::shared_ptr<TKPixelSurface> surfaceWithLayerScale(const std::shared_ptr<TKLayer>& layer,
                                                                 double scale);
    // Draws the layer's tree into `context`, whose user space is the space
    // the layer sits in (its superlayer's bounds space).
    static void renderLayerInContext(const std::shared_ptr<TKLayer>& layer, TKGraphicsContext& context);

    // Runs `action` once, just before `layer` is next painted into a picture,
    // before its contents and sublayers are: for a view that makes part of what
    // it shows only once it is seen. A layer beneath the opaque cover of a
    // picture of the screen, hidden or transparent is not painted. A later call
    // for the same layer takes the place of an earlier one.
    static void performBeforeLayerIsPainted(const TKLayer& layer, std::function<void()> action);
    // Forgets the layer's action, if it has one.
    static void cancelActionBeforeLayerIsPainted(const TKLayer& layer);

    // Lets go of the offscreen pictures kept for the groups of the next
    // pictures (a few full-screen buffers) and of the copies of large images
    // kept at the size they are shown: for when nothing will be drawn for a
    // while, as with the screen dark. The next motion makes them again.
    static void letGoOfSpareSurfaces();

    // Writes the pixels as a PNG file (atomically, synced as `sync` says),
    // without alpha when every pixel is opaque; false, with a log line, on
    // failure.
    static bool writePNG(const TKPixelBuffer& pixels, const std::string& path,
                         FileManager::Sync sync = FileManager::Sync::BeforeRename);

private:
    friend class TKRendererTestApi;
    // How many offscreen pictures are kept for the next pictures' groups.
    static std::size_t _keptSurfaceCount();
    // How many blurs of all that lies below a moving backdrop are kept.
    static std::size_t _wholeBackdropBlurCount();
};
