#pragma once

#include "welkin/WKUIScene.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class WKSSceneKind;

// A named set of UI scenes that one part of the shell keeps for itself (the
// login window's, say): it makes them and destroys them. The host's scenes
// of a workspace are the workspace's, not their application's, so the rest
// of the shell leaves them alone. Main thread only.
class WKUISceneWorkspace final : public Object {
public:
    // `identifier` must not be empty.
    explicit WKUISceneWorkspace(std::string identifier);

    const std::string& identifier() const { return _identifier; }
    // The scenes made and not destroyed, oldest first.
    const std::vector<std::shared_ptr<WKUIScene>>& scenes() const { return _scenes; }

    // A new scene, not yet live (WKUIScene::activateWithCompletion).
    std::shared_ptr<WKUIScene> createSceneWithKindNameClientIdentity(
        std::shared_ptr<const WKSSceneKind> kind, std::string name,
        WKUISceneClientIdentity clientIdentity);
    // Deactivates the scene and forgets it; a scene of another workspace, or
    // one already destroyed, changes nothing.
    void destroyScene(const std::shared_ptr<WKUIScene>& scene);

    // "<WKUISceneWorkspace: 0x...; identifier = LoginWorkspace; scenes = 1>"
    std::string description() const override;

private:
    const std::string _identifier;
    std::vector<std::shared_ptr<WKUIScene>> _scenes;
};
