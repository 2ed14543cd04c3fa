#include "welkin/WKSSceneParameters.h"

#include "welkin/WKSMutableSceneParameters.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSpecification.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKSSceneParameters::WKSSceneParameters(std::shared_ptr<const WKSSceneSpecification> sceneSpecification)
    : _sceneSpecification(std::move(sceneSpecification)),
      _settings(std::make_shared<const WKSSceneSettings>()),
      _clientSettings(std::make_shared<const WKSSceneClientSettings>()) {
    KS_PARAMETER_ASSERT(_sceneSpecification != nullptr);
}

void WKSSceneParameters::setSettings(const std::shared_ptr<const WKSSceneSettings>& settings) {
    _settings = settings ? settings->copy() : std::make_shared<const WKSSceneSettings>();
}

void WKSSceneParameters::setClientSettings(
    const std::shared_ptr<const WKSSceneClientSettings>& clientSettings) {
    _clientSettings =
        clientSettings ? clientSettings->copy() : std::make_shared<const WKSSceneClientSettings>();
}

std::shared_ptr<const WKSSceneParameters> WKSSceneParameters::copy() const {
    return std::make_shared<const WKSSceneParameters>(*this);
}

std::shared_ptr<WKSMutableSceneParameters> WKSSceneParameters::mutableCopy() const {
    return std::make_shared<WKSMutableSceneParameters>(*this);
}

bool WKSSceneParameters::isEqual(const Object& other) const {
    return SWEqualsBuilder<WKSSceneParameters>(other)
        .appendObjectCounterpart(_sceneSpecification, &WKSSceneParameters::sceneSpecification)
        .appendObjectCounterpart(_settings, &WKSSceneParameters::settings)
        .appendObjectCounterpart(_clientSettings, &WKSSceneParameters::clientSettings)
        .isEqual();
}

std::size_t WKSSceneParameters::hash() const {
    return SWHashBuilder()
        .appendObject(_sceneSpecification)
        .appendObject(_settings)
        .appendObject(_clientSettings)
        .hash();
}

SWDescriptionBuilder WKSSceneParameters::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneSpecification->identifier(), "sceneSpecification");
    return builder;
}

SWDescriptionBuilder
WKSSceneParameters::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(_settings, "settings");
        builder.appendObjectWithName(_clientSettings, "clientSettings");
    });
    return builder;
}
