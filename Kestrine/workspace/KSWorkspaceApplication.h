#pragma once

#include "applications/KSProcessSettingsForwarding.h"
#include "workspace/KSWorkspaceEntity.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

class KSApplication;
class WKSAction;

// The entity of an application: the record, the actions delivered with its
// activation, and how its process is to be launched (process settings, made
// on the first write that stores something).
class KSWorkspaceApplication : public KSWorkspaceEntity,
                               public KSProcessSettingsForwarding<KSSettingsClearing::InPlace> {
public:
    using Actions = std::set<std::shared_ptr<WKSAction>>;

    // nullptr for a nullptr application.
    static std::shared_ptr<KSWorkspaceApplication> entityForApplication(std::shared_ptr<KSApplication> application) {
        return entityForApplicationActions(std::move(application), {});
    }
    static std::shared_ptr<KSWorkspaceApplication> entityForApplicationActions(std::shared_ptr<KSApplication> application,
                                                                              Actions actions);
    // Makes the entity of the registry's application for an identifier;
    // nullptr when none. It holds nothing, so each caller gets its own.
    static KSWorkspaceEntityGenerator applicationEntityGenerator();

    KSWorkspaceApplication() : KSWorkspaceApplication(nullptr, {}) {}
    // Starts with copies of the application's pending activation,
    // deactivation and process settings, and the flags its bundle asks for.
    // A nullptr application makes an entity without identifier.
    KSWorkspaceApplication(std::shared_ptr<KSApplication> application, Actions actions);

    const std::shared_ptr<KSApplication>& application() const { return _application; }
    void setApplication(std::shared_ptr<KSApplication> application) { _application = std::move(application); }
    const Actions& actions() const { return _actions; }
    void setActions(Actions actions) { _actions = std::move(actions); }
    const std::optional<std::string>& bundleIdentifier() const { return identifier(); }
    // nullptr until something is stored.
    const std::shared_ptr<KSProcessSettings>& processSettings() const { return _process.record(); }

    bool isApplicationEntity() const override { return true; }
    std::shared_ptr<KSWorkspaceApplication> workspaceApplication() override {
        return sharedFromThis<KSWorkspaceApplication>();
    }
    std::string viewControllerClass() const override { return "KSAppContainerViewController"; }

    // The base's, plus "processSettings" and "actions" when there are any.
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspaceApplication>();
    }
    void _copyInto(KSWorkspaceEntity& copy) const override;
    // Breadcrumb, primary and the external primary always; others (the side)
    // only for an application that can run beside another.
    bool _supportsLayoutRole(KSLayoutRole role) const override;
    bool _supportsPresentationAtAnySize() const override { return _isTrellisCapable(); }
    bool _supportsDynamicResizing() const override { return _isTrellisCapable(); }
    KSWorkspaceEntityGenerator _generator() const override { return applicationEntityGenerator(); }
    // 0 keeps the orientation stored before.
    void _setMainDisplayPreferredInterfaceOrientation(TKInterfaceOrientation orientation) override;

private:
    bool _isTrellisCapable() const;

    std::shared_ptr<KSApplication> _application;
    Actions _actions;
};
