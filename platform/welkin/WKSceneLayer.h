#pragma once

#include "foundation/Object.h"
#include "welkin/WKSceneContent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKPixelSurface;

// One layer a scene's client draws into, known to the host by the
// identifier of its render context. Its picture covers the scene's frame,
// in the display's fixed portrait space, transparent where the layer shows
// nothing; layers stack by level. Main thread only.
class WKSceneLayer final : public Object {
public:
    // A layer with a new context identifier (unique in the process, never 0)
    // and nothing drawn yet.
    explicit WKSceneLayer(double level);

    std::uint32_t contextID() const { return _contextID; }
    // Higher levels are shown above lower ones.
    double level() const { return _level; }

    // What the client last drew, at scale() pixels per point; nullptr until
    // it has drawn. Each frame is a new surface, so a holder of the previous
    // one keeps that picture.
    const std::shared_ptr<TKPixelSurface>& surface() const { return _surface; }
    double scale() const { return _scale; }
    // For the client: the frame it has drawn. The same surface again is the
    // same picture (a picture drawn anew is in a surface of its own).
    void setSurfaceScale(std::shared_ptr<TKPixelSurface> surface, double scale);
    // The rows of the surface that hold anything: read once for each surface
    // (WKSceneContent::drawnRowsOfSurface); none without one.
    WKSceneContent::Rows drawnRows() const;

    // "<WKSceneLayer: 0x...; contextID = 7; level = 1; surface = {750, 40}>"
    std::string description() const override;

private:
    const std::uint32_t _contextID;
    const double _level;
    std::shared_ptr<TKPixelSurface> _surface;
    double _scale = 1;
    mutable std::optional<WKSceneContent::Rows> _drawnRows;
};
