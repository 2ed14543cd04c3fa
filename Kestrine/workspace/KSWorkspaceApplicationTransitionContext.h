#pragma once

#include "workspace/KSWorkspaceTransitionContext.h"

#include "graphics/InterfaceOrientation.h"
#include "scenes/KSLayoutRole.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSWorkspaceApplication;
class WKMutableProcessExecutionContext;
class WKSMutableSceneSettings;
class WKSSceneClientSettings;
class WKSSceneSettings;
class WKSSceneTransitionContext;
class WKSOpenApplicationError;

// Set by the performance-test harness when it starts a launch test that
// asks for it: launches then check for leaks. Main thread only.
extern bool KSLaunchChecksForLeaks;

// The application side of a transition: which entity activates, whether in
// the background, the animation fence and watchdog switches, the forced
// orientation, the block that hears the activation result once, and the
// recipes that turn an application entity into what the scene host needs.
class KSWorkspaceApplicationTransitionContext : public KSWorkspaceTransitionContext {
public:
    // nullptr for success; else why the activation failed.
    using ResultBlock = std::function<void(const std::shared_ptr<const WKSOpenApplicationError>& error)>;

    static constexpr std::string_view kActivatingKey = "activating";

    KSWorkspaceApplicationTransitionContext() = default;
    // A result never sent is sent now as a failure (code 1), so that whoever
    // waits on it is not left waiting.
    ~KSWorkspaceApplicationTransitionContext() override;

    // The entity under "activating"; else the primary's; else the side's.
    std::shared_ptr<KSWorkspaceEntity> activatingEntity() const;
    void setActivatingEntity(std::shared_ptr<KSWorkspaceEntity> entity);
    // The activating entity when it is an application.
    std::shared_ptr<KSWorkspaceApplication> activatingApplication() const;
    // Anything that is not an application entity is ignored.
    void setActivatingApplication(const std::shared_ptr<KSWorkspaceEntity>& entity);

    // Gives the entity the role; the activating entity placed in a role
    // leaves "activating". nullptr empties the role.
    void setEntityForLayoutRole(const std::shared_ptr<KSWorkspaceEntity>& entity, KSLayoutRole role);
    std::shared_ptr<KSWorkspaceEntity> entityForLayoutRole(KSLayoutRole role) const;
    // Anything that is not a KSWorkspaceApplication is ignored.
    void setApplicationForLayoutRole(const std::shared_ptr<KSWorkspaceEntity>& application, KSLayoutRole role);
    std::shared_ptr<KSWorkspaceApplication> applicationForLayoutRole(KSLayoutRole role) const;
    // Keeps a copy in the role, without activation or process settings.
    void setPreviousEntityForLayoutRole(const std::shared_ptr<KSWorkspaceEntity>& entity, KSLayoutRole role);
    std::shared_ptr<KSWorkspaceEntity> previousEntityForLayoutRole(KSLayoutRole role) const;
    std::shared_ptr<KSWorkspaceApplication> previousApplicationForLayoutRole(KSLayoutRole role) const;

    std::vector<std::shared_ptr<KSWorkspaceApplication>> applications() const;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> previousApplications() const;
    std::shared_ptr<KSWorkspaceApplication> applicationForBundleID(std::string_view bundleIdentifier) const;
    std::shared_ptr<KSWorkspaceApplication> previousApplicationForBundleID(std::string_view bundleIdentifier) const;

    const ResultBlock& resultBlock() const { return _resultBlock; }
    void setResultBlock(ResultBlock block) { _resultBlock = std::move(block); }
    bool isBackground() const { return _background; }
    void setBackground(bool background) { _background = background; }
    bool fencesAnimations() const { return _fencesAnimations; }
    void setFencesAnimations(bool fences) { _fencesAnimations = fences; }
    bool alwaysRunsWatchdog() const { return _alwaysRunsWatchdog; }
    void setAlwaysRunsWatchdog(bool always) { _alwaysRunsWatchdog = always; }
    bool waitsForSceneUpdates() const { return _waitsForSceneUpdates; }
    void setWaitsForSceneUpdates(bool waits) { _waitsForSceneUpdates = waits; }
    bool hasSentActivationResult() const { return _sentActivationResult; }
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    void setInterfaceOrientation(TKInterfaceOrientation orientation) { _interfaceOrientation = orientation; }
    TKInterfaceOrientation preferredInterfaceOrientation() const { return _preferredInterfaceOrientation; }
    void setPreferredInterfaceOrientation(TKInterfaceOrientation orientation) {
        _preferredInterfaceOrientation = orientation;
    }

    // The first call only: the result block (then released) hears the error
    // made of the code and reason; code 0 is success.
    void sendActivationResultErrorCodeReason(std::int64_t code, const std::string& reason);

    // Once: settles the orientation of every entity, rebuilds each
    // application's actions (activity continuations, the open-URL action of
    // its URL), then the base's finalize.
    void finalize() override;

    // Scene-host recipes for one of the context's application entities.
    std::shared_ptr<WKMutableProcessExecutionContext>
    executionContextForApplication(const KSWorkspaceApplication& application) const;
    // The application's scene on the context's display: its main scene on
    // the main display, "<main scene> - <display type>" elsewhere; empty
    // for an entity without a record.
    std::string sceneIdentifierForApplication(const KSWorkspaceApplication& application) const;
    // The scene's current settings (new ones when it has none) at level 1,
    // backgrounded with the context, framed by the layout delegate and
    // turned to the context's orientation, else the target layout's.
    std::shared_ptr<WKSMutableSceneSettings> sceneSettingsForApplication(const KSWorkspaceApplication& application);
    // The application's actions, the animation settings, the keyboard focus
    // of a command-tab switch, the watchdog scale and the launch event time.
    std::shared_ptr<WKSSceneTransitionContext>
    sceneTransitionContextForApplication(const KSWorkspaceApplication& application) const;
    // New, empty client settings.
    std::shared_ptr<const WKSSceneClientSettings>
    sceneClientSettingsForApplicationWithSceneSettings(const KSWorkspaceApplication& application,
                                                       const WKSSceneSettings& settings) const;
    // 2 when more than one application is not running, or while the
    // picture-in-picture window shows; else 1.
    double watchdogScaleFactor() const;

    // The base's, plus "background" when set.
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    // The request's display, or the main display.
    std::shared_ptr<WKSDisplay> _display() const;
    TKInterfaceOrientation _settledInterfaceOrientation();
    void _rebuildActionsOfApplication(KSWorkspaceApplication& application) const;

    ResultBlock _resultBlock;
    bool _background = false;
    bool _fencesAnimations = false;
    bool _alwaysRunsWatchdog = false;
    bool _waitsForSceneUpdates = true;
    bool _sentActivationResult = false;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Unknown;
    TKInterfaceOrientation _preferredInterfaceOrientation = TKInterfaceOrientation::Unknown;
};
