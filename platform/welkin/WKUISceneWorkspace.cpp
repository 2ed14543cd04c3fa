/*
 * Makes UI scenes that carry this workspace's identifier and holds a strong pointer to each until
 * it is destroyed. Creating only appends a new scene, and activation is left to the caller;
 * destroying takes the scene off the list and then deactivates it.
 */
#include "welkin/WKUISceneWorkspace.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

WKUISceneWorkspace::WKUISceneWorkspace(std::string identifier) : _identifier(std::move(identifier)) {
    KS_PARAMETER_ASSERT(!_identifier.empty());
}

std::shared_ptr<WKUIScene> WKUISceneWorkspace::createSceneWithKindNameClientIdentity(
    std::shared_ptr<const WKSSceneKind> kind, std::string name,
    WKUISceneClientIdentity clientIdentity) {
    KS_ASSERT_MAIN_THREAD();
    auto scene = std::make_shared<WKUIScene>(_identifier, std::move(name), std::move(clientIdentity),
                                             std::move(kind));
    _scenes.push_back(scene);
    return scene;
}

void WKUISceneWorkspace::destroyScene(const std::shared_ptr<WKUIScene>& scene) {
    KS_ASSERT_MAIN_THREAD();
    const auto found = std::ranges::find(_scenes, scene);
    // The list holds only pointers from make_shared, so a null argument ends here too, and
    // deactivate is called only for a scene that was still listed.
    if (found == _scenes.end()) {
        return;
    }
    _scenes.erase(found);
    scene->deactivate();
}

std::string WKUISceneWorkspace::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_scenes.size()), "scenes");
    return builder.build();
}
