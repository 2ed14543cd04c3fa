#pragma once

#include <memory>
#include <string>
#include <utility>

class WKProcess;

// Says whose scene a new scene is: the process that will draw it, and the
// scene workspace it belongs to. A process's workspace (WKWorkspace) is the
// provider of that process's scenes, which belong to no named workspace.
class WKSceneClientProvider {
public:
    virtual ~WKSceneClientProvider() = default;

    // nullptr when the process is gone.
    virtual std::shared_ptr<WKProcess> clientProcess() const = 0;
    // The scene workspace of the scenes made for this provider; empty for none.
    virtual std::string sceneWorkspaceIdentifier() const { return {}; }
};

// Scenes that the system application's own process draws, in the scene
// workspace it is made with (the shell's alert, window and car now-playing
// scenes).
class WKSystemApplicationSceneClientProvider final : public WKSceneClientProvider {
public:
    explicit WKSystemApplicationSceneClientProvider(std::string sceneWorkspaceIdentifier)
        : _sceneWorkspaceIdentifier(std::move(sceneWorkspaceIdentifier)) {}

    std::shared_ptr<WKProcess> clientProcess() const override;
    std::string sceneWorkspaceIdentifier() const override { return _sceneWorkspaceIdentifier; }

private:
    std::string _sceneWorkspaceIdentifier;
};
