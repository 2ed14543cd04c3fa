#pragma once

#include <functional>
#include <memory>
#include <string>

class WKScene;
class WKSSceneClientSettings;
class WKWorkspace;

// Serves the scene requests that a process sends through its workspace (the
// shell). Told on the main queue; it answers each request once, through its
// completion. Held weakly.
class WKWorkspaceDelegate {
public:
    // The scene made or found for the request, or nullptr.
    using CreateSceneCompletion = std::function<void(const std::shared_ptr<WKScene>& scene)>;
    using DestroySceneCompletion = std::function<void()>;

    virtual ~WKWorkspaceDelegate() = default;

    // `identifier` is empty when the process named none; only processes
    // with the scene-request entitlement get this far.
    virtual void workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
        const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
        const CreateSceneCompletion& completion) = 0;
    virtual void workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
        const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
        const DestroySceneCompletion& completion) = 0;
};
