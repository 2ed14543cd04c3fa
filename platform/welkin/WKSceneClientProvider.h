#pragma once

#include <memory>

class WKProcess;

// Says whose scene a new scene is: the process that will draw it. A
// process's workspace (WKWorkspace) is the provider of that process's scenes.
class WKSceneClientProvider {
public:
    virtual ~WKSceneClientProvider() = default;

    // nullptr when the process is gone.
    virtual std::shared_ptr<WKProcess> clientProcess() const = 0;
};
