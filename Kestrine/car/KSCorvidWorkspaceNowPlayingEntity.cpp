/*
 * Ties a now-playing screen of the car to one application. The constructor and _copyInto both go
 * through copyOfApplication, so an entity shares its application object neither with its caller
 * nor with its own copies. The generator goes the opposite way, from an identifier string to a new
 * entity, with the application generator doing the lookup.
 */
#include "car/KSCorvidWorkspaceNowPlayingEntity.h"

#include "applications/KSApplication.h"
#include "car/KSCorvidNowPlayingLayoutElementViewController.h"
#include "workspace/KSWorkspaceApplication.h"

#include "sillwork/SWDescriptionBuilder.h"

namespace {

// Null stays null. The downcast is unchecked and relies on copy() giving back an object of the
// same class.
std::shared_ptr<KSWorkspaceApplication> copyOfApplication(const std::shared_ptr<KSWorkspaceApplication>& application) {
    return application ? std::static_pointer_cast<KSWorkspaceApplication>(application->copy()) : nullptr;
}

} // namespace

std::shared_ptr<KSCorvidWorkspaceNowPlayingEntity>
KSCorvidWorkspaceNowPlayingEntity::entityForApplication(const std::shared_ptr<KSWorkspaceApplication>& application) {
    return std::make_shared<KSCorvidWorkspaceNowPlayingEntity>(application);
}

KSCorvidWorkspaceNowPlayingEntity::KSCorvidWorkspaceNowPlayingEntity(
    const std::shared_ptr<KSWorkspaceApplication>& application)
    : _application(copyOfApplication(application)) {
    // Without an application the entity stays blank, which is the state _newEntityOfSameClass
    // needs before _copyInto fills it.
    if (_application) {
        applyActivationSettings(_application->copyActivationSettings());
        applyDeactivationSettings(_application->copyDeactivationSettings());
    }
    // For an application "com.example.Music" the identifier is kIdentifierPrefix followed by
    // "com.example.Music"; _generator strips the same prefix again.
    if (_application && _application->application()) {
        setIdentifier(std::string(kIdentifierPrefix) + _application->application()->bundleIdentifier());
    }
}

std::string KSCorvidWorkspaceNowPlayingEntity::viewControllerClass() const {
    // Registration comes before the name is handed out, so that the name can be resolved to a
    // class.
    KSCorvidNowPlayingLayoutElementViewController::registerClassForLayout();
    return std::string(KSCorvidNowPlayingLayoutElementViewController::kClassName);
}

void KSCorvidWorkspaceNowPlayingEntity::_copyInto(KSWorkspaceEntity& copy) const {
    KSWorkspaceEntity::_copyInto(copy);
    // The cast holds only while copy is of this class, as the object from _newEntityOfSameClass
    // is.
    static_cast<KSCorvidWorkspaceNowPlayingEntity&>(copy)._application = copyOfApplication(_application);
}

KSWorkspaceEntityGenerator KSCorvidWorkspaceNowPlayingEntity::_generator() const {
    // Captured by value, so the generator does not depend on this entity staying alive.
    const auto applicationIdentifier = _application ? _application->identifier() : std::nullopt;
    return [applicationIdentifier](const std::string& identifier) -> std::shared_ptr<KSWorkspaceEntity> {
        // The application this entity plays for; else the one the identifier names.
        std::string bundleIdentifier = applicationIdentifier.value_or(identifier);
        // An identifier without the prefix passes through unchanged, so both a plain bundle
        // identifier and a now-playing identifier work.
        if (bundleIdentifier.starts_with(kIdentifierPrefix)) {
            bundleIdentifier.erase(0, kIdentifierPrefix.size());
        }
        const auto entity = KSWorkspaceApplication::applicationEntityGenerator()(bundleIdentifier);
        // A null result or an entity of another kind both become null here, and the generator then
        // returns null.
        const auto application = std::dynamic_pointer_cast<KSWorkspaceApplication>(entity);
        return application ? entityForApplication(application) : nullptr;
    };
}

SWDescriptionBuilder
KSCorvidWorkspaceNowPlayingEntity::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    auto builder = KSWorkspaceEntity::descriptionBuilderWithMultilinePrefix(multilinePrefix);
    builder.appendObjectWithName(_application, "application");
    return builder;
}
