#include "workspace/KSWorkspaceApplication.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"

#include "welkin/WKSAction.h"

std::shared_ptr<KSWorkspaceApplication>
KSWorkspaceApplication::entityForApplicationActions(std::shared_ptr<KSApplication> application, Actions actions) {
    if (!application) {
        return nullptr;
    }
    return std::make_shared<KSWorkspaceApplication>(std::move(application), std::move(actions));
}

KSWorkspaceEntityGenerator KSWorkspaceApplication::applicationEntityGenerator() {
    return [](const std::string& identifier) {
        std::shared_ptr<KSApplication> application =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(identifier);
        return std::static_pointer_cast<KSWorkspaceEntity>(entityForApplication(std::move(application)));
    };
}

KSWorkspaceApplication::KSWorkspaceApplication(std::shared_ptr<KSApplication> application, Actions actions)
    : KSWorkspaceEntity(application.get()), _application(std::move(application)), _actions(std::move(actions)) {
    if (!_application) {
        return;
    }
    setIdentifier(_application->bundleIdentifier());
    // The bundle's own wishes for how it comes on screen.
    if (_application->info()->wantsLaunchWithoutPNG()) {
        setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
    }
    if (_application->shouldLaunchWithLiveContentASAP()) {
        setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateLiveContentASAP);
    }
    if (_application->info()->alwaysLaunchesSuspended()) {
        setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    }
    _process.setRecord(_application->copyProcessSettings());
}

void KSWorkspaceApplication::_copyInto(KSWorkspaceEntity& copy) const {
    KSWorkspaceEntity::_copyInto(copy);
    auto& application = static_cast<KSWorkspaceApplication&>(copy);
    application._application = _application;
    application.applyProcessSettings(_process.record());
    application._actions = _actions;
}

bool KSWorkspaceApplication::_isTrellisCapable() const {
    return _application && !_application->info()->wantsFullScreen();
}

bool KSWorkspaceApplication::_supportsLayoutRole(KSLayoutRole role) const {
    switch (role) {
    case KSLayoutRole::Breadcrumb:
    case KSLayoutRole::Primary:
    case KSLayoutRole::ExternalInactivePrimary:
        return true;
    default:
        return _isTrellisCapable();
    }
}

void KSWorkspaceApplication::_setMainDisplayPreferredInterfaceOrientation(TKInterfaceOrientation orientation) {
    if (orientation == TKInterfaceOrientation::Unknown) {
        return;
    }
    KSWorkspaceEntity::_setMainDisplayPreferredInterfaceOrientation(orientation);
}

SWDescriptionBuilder
KSWorkspaceApplication::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = KSWorkspaceEntity::descriptionBuilderWithMultilinePrefix(multilinePrefix);
    const bool hasProcessSettings = _process.record() && !_process.record()->isEmpty();
    if (!hasProcessSettings && _actions.empty()) {
        return builder;
    }
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        if (hasProcessSettings) {
            builder.appendObjectWithName(_process.record(), "processSettings");
        }
        builder.appendArraySectionWithNameSkipIfEmpty(std::vector<std::shared_ptr<WKSAction>>(_actions.begin(), _actions.end()),
                                                      "actions", true);
    });
    return builder;
}
