#pragma once

#include "applications/KSActivationSettingsForwarding.h"
#include "applications/KSDeactivationSettingsForwarding.h"

#include "scenes/KSLayoutElementProviding.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class KSDisplaySettingsProtocol;
class KSWorkspaceApplication;
class WKSDisplay;

// Something a transition puts into, or takes out of, a layout role of a
// display: an application, the home screen, an alert, a switcher, or a
// marker that empties a role. It carries its own activation and deactivation
// settings, each made by the first write that stores something.
//
// Entities compare by identity. Whether two mean the same thing is
// isAnalagousToEntity (KSWorkspaceEntitiesAreAnalogous). Main thread only.
class KSWorkspaceEntity : public Object,
                          public KSActivationSettingsForwarding<KSSettingsClearing::InPlace>,
                          public KSDeactivationSettingsForwarding<KSSettingsClearing::InPlace>,
                          public KSLayoutElementProviding,
                          public SWDescriptionProviding {
public:
    // A new entity of class `Entity`.
    template <class Entity = KSWorkspaceEntity> static std::shared_ptr<Entity> entity() {
        return std::make_shared<Entity>();
    }

    KSWorkspaceEntity() : KSWorkspaceEntity(nullptr) {}
    // Starts with copies of `settings`' activation and deactivation records;
    // none for nullptr or where it has none.
    explicit KSWorkspaceEntity(const KSDisplaySettingsProtocol* settings);

    // The entity of the same class with its own copies of the settings, the
    // identifier and the layout role; the preferred orientation is not kept.
    std::shared_ptr<KSWorkspaceEntity> copy() const;

    const std::optional<std::string>& identifier() const { return _identifier; }
    void setIdentifier(std::optional<std::string> identifier) { _identifier = std::move(identifier); }
    KSLayoutRole layoutRole() const override { return _layoutRole; }
    void setLayoutRole(KSLayoutRole role) { _layoutRole = role; }

    // nullptr until something is stored.
    const std::shared_ptr<KSActivationSettings>& activationSettings() const { return _activation.record(); }
    const std::shared_ptr<KSDeactivationSettings>& deactivationSettings() const { return _deactivation.record(); }

    // Kinds.
    virtual bool isApplicationEntity() const { return false; }
    virtual bool isHomeScreenEntity() const { return false; }
    virtual bool isAlertEntity() const { return false; }
    virtual bool isSideSwitcherEntity() const { return false; }
    virtual bool isPrimarySwitcherEntity() const { return false; }
    virtual bool isCorvidNowPlayingEntity() const { return false; }
    virtual bool isDeactivatingEntity() const { return false; }
    virtual bool isPlaceholderEntity() const { return false; }
    // The entity itself for an application entity, else nullptr.
    virtual std::shared_ptr<KSWorkspaceApplication> workspaceApplication() { return nullptr; }

    // The same object, or both of exactly the same class with the same identity.
    bool isAnalagousToEntity(const KSWorkspaceEntity& entity) const;

    // Layout.
    std::optional<std::string> layoutIdentifier() const override { return _identifier; }
    // The local roles (1, 2, 3) the entity supports; the external ones never enter it.
    KSLayoutRoleMask supportedLayoutRoles() const override;
    KSLayoutAttributes layoutAttributes() const override;
    std::string viewControllerClass() const override { return {}; }
    KSWorkspaceEntityGenerator entityGenerator() const override { return _generator(); }
    std::shared_ptr<KSLayoutElement> layoutElement() const override { return layoutElementForRole(_layoutRole); }
    // nullptr without an identifier or when the entity cannot take `role`.
    std::shared_ptr<KSLayoutElement> layoutElementForRole(KSLayoutRole role) const override;

    // Orientation. On the main display, the entity's preferred one (0 for
    // none); other displays are portrait only.
    virtual TKInterfaceOrientation
    preferredInterfaceOrientationOnDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    // Stored for the main display; on another display anything but 0 or
    // portrait is a programming error.
    void setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation orientation,
                                                   const std::shared_ptr<WKSDisplay>& display);

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // The identifier as "ID" and the role's short name as "layoutRole".
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // "supportedRoles", "layoutAttributes", then the non-empty settings.
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // A new, empty entity of the receiver's class: every subclass answers its
    // own, for copy() and the base generator.
    virtual std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const {
        return std::make_shared<KSWorkspaceEntity>();
    }
    // The receiver's own state beyond the base's, copied into `copy` (of the same class).
    virtual void _copyInto(KSWorkspaceEntity& copy) const;

    virtual bool _supportsLayoutRole(KSLayoutRole) const { return false; }
    virtual bool _supportsPresentationAtAnySize() const { return false; }
    virtual bool _supportsDynamicResizing() const { return false; }
    // Answers a new entity of the receiver's class whatever the identifier.
    virtual KSWorkspaceEntityGenerator _generator() const;

    virtual TKInterfaceOrientation _mainDisplayPreferredInterfaceOrientation() const {
        return _mainDisplayOrientation;
    }
    virtual void _setMainDisplayPreferredInterfaceOrientation(TKInterfaceOrientation orientation) {
        _mainDisplayOrientation = orientation;
    }

private:
    std::optional<std::string> _identifier;
    KSLayoutRole _layoutRole = KSLayoutRole::Undefined;
    TKInterfaceOrientation _mainDisplayOrientation = TKInterfaceOrientation::Unknown;
};

// The same object (two nullptrs included), or `a` is analogous to `b`.
bool KSWorkspaceEntitiesAreAnalogous(const std::shared_ptr<const KSWorkspaceEntity>& a,
                                     const std::shared_ptr<const KSWorkspaceEntity>& b);
