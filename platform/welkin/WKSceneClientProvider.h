#pragma once

#include <memory>
#include <string>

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
