#pragma once

#include "welkin/WKSSceneParameters.h"

// Scene parameters that their maker fills in before handing them to the host.
class WKSMutableSceneParameters : public WKSSceneParameters {
public:
    explicit WKSMutableSceneParameters(std::shared_ptr<const WKSSceneKind> sceneKind)
        : WKSSceneParameters(std::move(sceneKind)) {}
    explicit WKSMutableSceneParameters(const WKSSceneParameters& other) : WKSSceneParameters(other) {}

    using WKSSceneParameters::setClientSettings;
    using WKSSceneParameters::setSettings;
};
