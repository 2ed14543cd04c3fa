#include "welkin/WKSSceneSpecification.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <functional>
#include <utility>

WKSSceneSpecification::WKSSceneSpecification(std::string identifier) : _identifier(std::move(identifier)) {
    KS_PARAMETER_ASSERT(!_identifier.empty());
}

std::shared_ptr<const WKSSceneSpecification> WKSSceneSpecification::applicationSceneSpecification() {
    static const auto sceneSpecification = std::make_shared<const WKSSceneSpecification>("ApplicationScene");
    return sceneSpecification;
}

bool WKSSceneSpecification::isEqual(const Object& other) const {
    const auto* sceneSpecification = dynamic_cast<const WKSSceneSpecification*>(&other);
    return sceneSpecification != nullptr && sceneSpecification->_identifier == _identifier;
}

std::size_t WKSSceneSpecification::hash() const {
    return std::hash<std::string>()(_identifier);
}

std::string WKSSceneSpecification::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    return builder.build();
}
