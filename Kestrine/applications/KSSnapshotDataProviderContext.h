#pragma once

#include "vistage/VGSnapshotDataProviderContext.h"

#include <string>

// A provider's context that also names the scene the image shows.
class KSSnapshotDataProviderContext final : public VGSnapshotDataProviderContext {
public:
    const std::string& sceneID() const { return _sceneID; }
    void setSceneID(std::string sceneID) { _sceneID = std::move(sceneID); }

private:
    std::string _sceneID;
};
