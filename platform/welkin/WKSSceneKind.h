#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>

// The kind of scene a client asks the host for. Kinds are values:
// two with the same identifier are equal.
class WKSSceneKind final : public Object {
public:
    // `identifier` must not be empty.
    explicit WKSSceneKind(std::string identifier);

    // What an application's scenes are: "ApplicationScene".
    static std::shared_ptr<const WKSSceneKind> applicationSceneKind();

    const std::string& identifier() const { return _identifier; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<WKSSceneKind: 0x...; identifier = ApplicationScene>"
    std::string description() const override;

private:
    std::string _identifier;
};
