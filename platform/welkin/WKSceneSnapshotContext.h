#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class WKSSceneSettings;
class WKSceneLayer;

// What to take a snapshot of: which scene, which part of it (the frame, in
// the scene's own portrait space, its top-left corner at the origin) at which
// scale, which of its layers to leave out, and how long the picture is wanted.
// The settings say what the scene was showing (or is asked to show) in the
// picture. The record is filled in by whoever asks for the snapshot and
// travels with it: a client's snapshot request carries one, and the host's
// host manager gives one per requester. Main thread only; copy one to keep
// it apart.
class WKSceneSnapshotContext final : public Object {
public:
    // For no scene yet: an empty frame at scale 1, not opaque, without expiry.
    WKSceneSnapshotContext() = default;

    std::shared_ptr<WKSceneSnapshotContext> copy() const;

    const std::string& sceneID() const { return _sceneID; }
    void setSceneID(std::string sceneID) { _sceneID = std::move(sceneID); }
    // The name the picture is kept under; empty: none.
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // nullptr: none given.
    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }
    void setSettings(const std::shared_ptr<const WKSSceneSettings>& settings);

    const Rect& frame() const { return _frame; }
    void setFrame(const Rect& frame) { _frame = frame; }
    // Pixels per point.
    double scale() const { return _scale; }
    void setScale(double scale) { _scale = scale; }
    // The picture is to be made without transparency.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }

    // Left out of the picture: these layers, and the layers of these contexts.
    const std::vector<std::shared_ptr<WKSceneLayer>>& layersToExclude() const { return _layersToExclude; }
    void setLayersToExclude(std::vector<std::shared_ptr<WKSceneLayer>> layers) {
        _layersToExclude = std::move(layers);
    }
    const std::set<std::uint32_t>& contextIDsToExclude() const { return _contextIDsToExclude; }
    void setContextIDsToExclude(std::set<std::uint32_t> contextIDs) {
        _contextIDsToExclude = std::move(contextIDs);
    }
    // Both of the above as context identifiers.
    std::set<std::uint32_t> excludedContextIDs() const;

    // When the picture is no longer wanted; none: kept until replaced.
    const std::optional<Date>& expirationDate() const { return _expirationDate; }
    void setExpirationDate(std::optional<Date> date) { _expirationDate = date; }

    // "<WKSceneSnapshotContext: 0x...; sceneID = com.orvane.test.mail; frame = {{0, 0}, {120, 200}}; scale =
    // 2; ...>"
    std::string description() const override;

private:
    std::string _sceneID;
    std::string _name;
    std::shared_ptr<const WKSSceneSettings> _settings;
    Rect _frame;
    double _scale = 1;
    bool _opaque = false;
    std::vector<std::shared_ptr<WKSceneLayer>> _layersToExclude;
    std::set<std::uint32_t> _contextIDsToExclude;
    std::optional<Date> _expirationDate;
};
