/*
 * Implements scene kinds as values whose equality, hash and description all rest on the identifier
 * alone.
 */
#include "welkin/WKSSceneKind.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <functional>
#include <utility>

WKSSceneKind::WKSSceneKind(std::string identifier) : _identifier(std::move(identifier)) {
    // Tests the member because the parameter has already been moved from.
    KS_PARAMETER_ASSERT(!_identifier.empty());
}

std::shared_ptr<const WKSSceneKind> WKSSceneKind::applicationSceneKind() {
    // Created on the first call and shared by all later ones; C++ makes this initialization
    // thread-safe.
    static const auto sceneKind = std::make_shared<const WKSSceneKind>("ApplicationScene");
    return sceneKind;
}

bool WKSSceneKind::isEqual(const Object& other) const {
    const auto* sceneKind = dynamic_cast<const WKSSceneKind*>(&other);
    return sceneKind != nullptr && sceneKind->_identifier == _identifier;
}

std::size_t WKSSceneKind::hash() const {
    return std::hash<std::string>()(_identifier);
}

std::string WKSSceneKind::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    return builder.build();
}
