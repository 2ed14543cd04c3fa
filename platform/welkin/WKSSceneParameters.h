#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <cstddef>
#include <memory>

class WKSMutableSceneParameters;
class WKSSceneClientSettings;
class WKSSceneSettings;
class WKSSceneKind;

// Everything the host needs to create or update a scene: the kind of scene,
// its settings (their display identity says where it goes) and the client
// settings it starts with. The records are kept as immutable copies, so
// changing a mutable record after handing it over changes nothing here.
// Parameters compare by value.
class WKSSceneParameters : public Object, public SWDescriptionProviding {
public:
    // `sceneKind` must be given; the settings start as default records.
    explicit WKSSceneParameters(std::shared_ptr<const WKSSceneKind> sceneKind);

    const std::shared_ptr<const WKSSceneKind>& sceneKind() const {
        return _sceneKind;
    }
    // Never nullptr.
    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }
    // Never nullptr.
    const std::shared_ptr<const WKSSceneClientSettings>& clientSettings() const { return _clientSettings; }

    std::shared_ptr<const WKSSceneParameters> copy() const;
    std::shared_ptr<WKSMutableSceneParameters> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // Made public by the mutable parameters. Each keeps an immutable copy;
    // nullptr stands for a default record.
    void setSettings(const std::shared_ptr<const WKSSceneSettings>& settings);
    void setClientSettings(const std::shared_ptr<const WKSSceneClientSettings>& clientSettings);

private:
    std::shared_ptr<const WKSSceneKind> _sceneKind;
    std::shared_ptr<const WKSSceneSettings> _settings;
    std::shared_ptr<const WKSSceneClientSettings> _clientSettings;
};
