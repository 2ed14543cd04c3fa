/*
 * Bundles a scene kind with its settings and client settings, and keeps all three pointers
 * non-null from construction on. The setters take immutable copies, while equality, hash and
 * descriptions go through the same three members. Copying the parameters shares the records, since
 * they are held as pointers to const and replaced as a whole.
 */
#include "welkin/WKSSceneParameters.h"

#include "welkin/WKSMutableSceneParameters.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneKind.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKSSceneParameters::WKSSceneParameters(std::shared_ptr<const WKSSceneKind> sceneKind)
    : _sceneKind(std::move(sceneKind)),
      _settings(std::make_shared<const WKSSceneSettings>()),
      _clientSettings(std::make_shared<const WKSSceneClientSettings>()) {
    // Runs after the initializers, so it must look at the member: the parameter is empty by then.
    // succinctDescriptionBuilder relies on this check when it dereferences the kind.
    KS_PARAMETER_ASSERT(_sceneKind != nullptr);
}

void WKSSceneParameters::setSettings(const std::shared_ptr<const WKSSceneSettings>& settings) {
    // Copying cuts the tie to a mutable record that the caller may go on changing. Null becomes a
    // default record, so settings() never returns null.
    _settings = settings ? settings->copy() : std::make_shared<const WKSSceneSettings>();
}

void WKSSceneParameters::setClientSettings(
    const std::shared_ptr<const WKSSceneClientSettings>& clientSettings) {
    _clientSettings =
        clientSettings ? clientSettings->copy() : std::make_shared<const WKSSceneClientSettings>();
}

std::shared_ptr<const WKSSceneParameters> WKSSceneParameters::copy() const {
    // Builds a plain WKSSceneParameters even when called on a mutable object.
    return std::make_shared<const WKSSceneParameters>(*this);
}

std::shared_ptr<WKSMutableSceneParameters> WKSSceneParameters::mutableCopy() const {
    return std::make_shared<WKSMutableSceneParameters>(*this);
}

bool WKSSceneParameters::isEqual(const Object& other) const {
    return SWEqualsBuilder<WKSSceneParameters>(other)
        .appendObjectCounterpart(_sceneKind, &WKSSceneParameters::sceneKind)
        .appendObjectCounterpart(_settings, &WKSSceneParameters::settings)
        .appendObjectCounterpart(_clientSettings, &WKSSceneParameters::clientSettings)
        .isEqual();
}

std::size_t WKSSceneParameters::hash() const {
    // Covers the same members as isEqual; a member hashed here but not compared there could give
    // equal parameters different hashes.
    return SWHashBuilder()
        .appendObject(_sceneKind)
        .appendObject(_settings)
        .appendObject(_clientSettings)
        .hash();
}

SWDescriptionBuilder WKSSceneParameters::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneKind->identifier(), "sceneKind");
    return builder;
}

SWDescriptionBuilder
WKSSceneParameters::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    // Extends the succinct builder, so the kind comes before the two records.
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(_settings, "settings");
        builder.appendObjectWithName(_clientSettings, "clientSettings");
    });
    return builder;
}
