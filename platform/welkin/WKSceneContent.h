#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TKLayer;
class TKPixelSurface;
class WKSceneLayer;

// The pictures a scene's layers showed at one moment, bottom to top: what a
// host view shows live and what a snapshot is made of. Each picture covers
// the scene in its portrait space from the top-left corner; since a client
// draws every frame into a new surface, the record keeps that moment's
// pictures whatever the client draws next. Immutable; safe from any thread.
class WKSceneContent final : public Object {
public:
    // Rows of a picture, from `begin` up to but not including `end`.
    struct Rows {
        int begin = 0;
        int end = 0;
        friend bool operator==(const Rows&, const Rows&) = default;
    };
    struct Picture {
        std::shared_ptr<TKPixelSurface> surface;
        // Pixels per point.
        double scale = 1;
        // The rows that may hold a pixel that is not clear: every row outside
        // them is. Unset, any row may.
        std::optional<Rows> drawnRows;
    };

    // The rows of `surface` from its first row that is not all clear to its
    // last: empty when every pixel is clear. Reads every clear row.
    static Rows drawnRowsOfSurface(const TKPixelSurface& surface);

    // What `layers` show now, leaving out the layers of the excluded
    // contexts and those not drawn yet. Main thread only (layers are).
    static std::shared_ptr<const WKSceneContent>
    contentOfLayersExcludingContextIDs(const std::vector<std::shared_ptr<WKSceneLayer>>& layers,
                                       const std::set<std::uint32_t>& excludedContextIDs);

    explicit WKSceneContent(std::vector<Picture> pictures) : _pictures(std::move(pictures)) {}

    const std::vector<Picture>& pictures() const { return _pictures; }
    bool isEmpty() const { return _pictures.empty(); }

    // A tree of toolkit layers that shows the pictures, for the renderer or
    // a view: its bounds are `bounds` (a part of the scene's space) and it
    // sits with its frame at the origin of its superlayer. Each picture is a
    // sublayer at its own size in points; the tree runs no implicit actions.
    std::shared_ptr<TKLayer> layerWithBounds(const Rect& bounds) const;

    // The picture the renderer draws of layerWithBounds(bounds) at `scale`,
    // laid together pixel by pixel without it when every picture has the
    // pixels of `bounds` at `scale` (bounds from the origin, the pictures at
    // that scale): the bottom one copied, each above it over what lies below.
    // nullptr when a picture does not line up so (the renderer draws them).
    // Once they line up, `spare` is asked for a picture to lay them in: its
    // bytes are used when it has their size and no one else holds it
    // (TKPixelSurface::unpaintedSurfaceWithPixelSizeReusing).
    using Spare = std::function<std::shared_ptr<TKPixelSurface>()>;
    std::shared_ptr<TKPixelSurface> surfaceOfPicturesLinedUpWithBoundsScale(const Rect& bounds, double scale,
                                                                          const Spare& spare = {}) const;

private:
    const std::vector<Picture> _pictures;
};
