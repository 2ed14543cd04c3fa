/*
 * Holds the parts of the snapshot request that take more than reading or setting a field: copying
 * it, taking in settings, merging the two ways of excluding layers into one set, and describing
 * the result.
 */
#include "welkin/WKSceneSnapshotContext.h"

#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSceneLayer.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <string>

std::shared_ptr<WKSceneSnapshotContext> WKSceneSnapshotContext::copy() const {
    // The copy gets its own strings, list and set, but points at the same layer and settings
    // objects as this one.
    return std::make_shared<WKSceneSnapshotContext>(*this);
}

void WKSceneSnapshotContext::setSettings(const std::shared_ptr<const WKSSceneSettings>& settings) {
    _settings = settings ? settings->copy() : nullptr;
}

// Asks the layers for their identifiers on each call and skips null entries. With 7 and 9 excluded
// by identifier and layers of contexts 9 and 12 excluded as objects, the result is 7, 9 and 12.
std::set<std::uint32_t> WKSceneSnapshotContext::excludedContextIDs() const {
    std::set<std::uint32_t> excluded = _contextIDsToExclude;
    for (const std::shared_ptr<WKSceneLayer>& layer : _layersToExclude) {
        if (layer) {
            excluded.insert(layer->contextID());
        }
    }
    return excluded;
}

std::string WKSceneSnapshotContext::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneID, "sceneID");
    if (!_name.empty()) {
        builder.appendStringWithName(_name, "name");
    }
    builder.appendRectWithName(_frame, "frame");
    builder.appendStringWithName(SWDescriptionBuilder::stringForDouble(_scale), "scale");
    builder.appendBoolWithNameIfEqualTo(_opaque, "opaque", true);
    const std::set<std::uint32_t> excluded = excludedContextIDs();
    if (!excluded.empty()) {
        std::string list;
        // The set yields the identifiers in ascending order without duplicates, so 12 and 7 read
        // "(7, 12)".
        for (std::uint32_t contextID : excluded) {
            list += (list.empty() ? "" : ", ") + std::to_string(contextID);
        }
        builder.appendStringWithName("(" + list + ")", "excludedContextIDs");
    }
    if (_expirationDate) {
        builder.appendStringWithName(
            SWDescriptionBuilder::stringForDouble(_expirationDate->timeIntervalSinceReferenceDate()),
            "expirationDate");
    }
    return builder.build();
}
