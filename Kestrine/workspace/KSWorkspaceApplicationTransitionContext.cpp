#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "base/KSShellServices.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "applications/KSApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSOpenURLAction.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>

bool KSLaunchChecksForLeaks = false;

namespace {

constexpr std::string_view kUnsentResultReason = "request deallocated without executing result block";

bool carriesOpenURLAction(const KSWorkspaceApplication::Actions& actions, const std::string& url) {
    return std::any_of(actions.begin(), actions.end(), [&](const std::shared_ptr<WKSAction>& action) {
        const auto openURL = std::dynamic_pointer_cast<WKSOpenURLAction>(action);
        return openURL && openURL->url() == url;
    });
}

} // namespace

KSWorkspaceApplicationTransitionContext::~KSWorkspaceApplicationTransitionContext() {
    // Whoever waits on the result would never hear; a failure is the honest answer.
    if (_resultBlock && !_sentActivationResult) {
        WKLogWorkspace().error("%{public}s; sending activation result error 1", kUnsentResultReason);
        sendActivationResultErrorCodeReason(static_cast<std::int64_t>(WKSOpenApplicationErrorCode::URLNotHandled),
                                            std::string(kUnsentResultReason));
    }
}

std::shared_ptr<KSWorkspaceEntity> KSWorkspaceApplicationTransitionContext::activatingEntity() const {
    if (std::shared_ptr<KSWorkspaceEntity> entity = entityForKey(kActivatingKey)) {
        return entity;
    }
    if (std::shared_ptr<KSWorkspaceEntity> entity = entityForLayoutRole(KSLayoutRole::Primary)) {
        return entity;
    }
    return entityForLayoutRole(KSLayoutRole::Side);
}

void KSWorkspaceApplicationTransitionContext::setActivatingEntity(std::shared_ptr<KSWorkspaceEntity> entity) {
    setEntityForKey(std::move(entity), kActivatingKey);
}

std::shared_ptr<KSWorkspaceApplication> KSWorkspaceApplicationTransitionContext::activatingApplication() const {
    const std::shared_ptr<KSWorkspaceEntity> entity = activatingEntity();
    return entity ? entity->workspaceApplication() : nullptr;
}

void KSWorkspaceApplicationTransitionContext::setActivatingApplication(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    if (entity && entity->isApplicationEntity()) {
        setActivatingEntity(entity);
    }
}

void KSWorkspaceApplicationTransitionContext::setEntityForLayoutRole(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                                     KSLayoutRole role) {
    if (entity) {
        entity->setLayoutRole(role);
        if (entityForKey(kActivatingKey) == entity) {
            setEntityForKey(nullptr, kActivatingKey);
        }
    }
    setEntityForKey(entity, KSStringFromLayoutRole(role));
}

std::shared_ptr<KSWorkspaceEntity> KSWorkspaceApplicationTransitionContext::entityForLayoutRole(KSLayoutRole role) const {
    return entityForKey(KSStringFromLayoutRole(role));
}

void KSWorkspaceApplicationTransitionContext::setApplicationForLayoutRole(
    const std::shared_ptr<KSWorkspaceEntity>& application, KSLayoutRole role) {
    if (std::dynamic_pointer_cast<KSWorkspaceApplication>(application)) {
        setEntityForLayoutRole(application, role);
    }
}

std::shared_ptr<KSWorkspaceApplication>
KSWorkspaceApplicationTransitionContext::applicationForLayoutRole(KSLayoutRole role) const {
    return std::dynamic_pointer_cast<KSWorkspaceApplication>(entityForLayoutRole(role));
}

void KSWorkspaceApplicationTransitionContext::setPreviousEntityForLayoutRole(
    const std::shared_ptr<KSWorkspaceEntity>& entity, KSLayoutRole role) {
    const std::string key = KSStringFromLayoutRole(role);
    setPreviousEntityForKey(entity, key);
    const std::shared_ptr<KSWorkspaceEntity> stored = previousEntityForKey(key);
    if (!stored) {
        return;
    }
    KS_ASSERT(stored != entity, "this entity is supposed to be a copy");
    stored->setLayoutRole(role);
    if (const auto application = std::dynamic_pointer_cast<KSWorkspaceApplication>(stored)) {
        application->clearProcessSettings();
    }
}

std::shared_ptr<KSWorkspaceEntity>
KSWorkspaceApplicationTransitionContext::previousEntityForLayoutRole(KSLayoutRole role) const {
    return previousEntityForKey(KSStringFromLayoutRole(role));
}

std::shared_ptr<KSWorkspaceApplication>
KSWorkspaceApplicationTransitionContext::previousApplicationForLayoutRole(KSLayoutRole role) const {
    return std::dynamic_pointer_cast<KSWorkspaceApplication>(previousEntityForLayoutRole(role));
}

std::vector<std::shared_ptr<KSWorkspaceApplication>> KSWorkspaceApplicationTransitionContext::applications() const {
    std::vector<std::shared_ptr<KSWorkspaceApplication>> applications;
    for (const std::shared_ptr<KSWorkspaceEntity>& entity : entities()) {
        if (entity->isApplicationEntity()) {
            if (std::shared_ptr<KSWorkspaceApplication> application = entity->workspaceApplication();
                std::find(applications.begin(), applications.end(), application) == applications.end()) {
                applications.push_back(std::move(application));
            }
        }
    }
    return applications;
}

std::vector<std::shared_ptr<KSWorkspaceApplication>>
KSWorkspaceApplicationTransitionContext::previousApplications() const {
    std::vector<std::shared_ptr<KSWorkspaceApplication>> applications;
    for (const std::shared_ptr<KSWorkspaceEntity>& entity : previousEntities()) {
        if (auto application = std::dynamic_pointer_cast<KSWorkspaceApplication>(entity)) {
            applications.push_back(std::move(application));
        }
    }
    return applications;
}

namespace {

std::shared_ptr<KSWorkspaceApplication>
applicationWithBundleIdentifier(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& applications,
                                std::string_view bundleIdentifier) {
    for (const std::shared_ptr<KSWorkspaceApplication>& application : applications) {
        if (application->bundleIdentifier() == bundleIdentifier) {
            return application;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<KSWorkspaceApplication>
KSWorkspaceApplicationTransitionContext::applicationForBundleID(std::string_view bundleIdentifier) const {
    return applicationWithBundleIdentifier(applications(), bundleIdentifier);
}

std::shared_ptr<KSWorkspaceApplication>
KSWorkspaceApplicationTransitionContext::previousApplicationForBundleID(std::string_view bundleIdentifier) const {
    return applicationWithBundleIdentifier(previousApplications(), bundleIdentifier);
}

void KSWorkspaceApplicationTransitionContext::sendActivationResultErrorCodeReason(std::int64_t code,
                                                                                 const std::string& reason) {
    if (_sentActivationResult) {
        return;
    }
    _sentActivationResult = true;
    if (ResultBlock block = std::exchange(_resultBlock, nullptr)) {
        block(WKSOpenApplicationErrorCreateWithReason(static_cast<WKSOpenApplicationErrorCode>(code), reason));
    }
}

void KSWorkspaceApplicationTransitionContext::finalize() {
    if (!_isFinalized()) {
        const TKInterfaceOrientation orientation = _settledInterfaceOrientation();
        const std::shared_ptr<WKSDisplay> display = _display();
        for (const std::shared_ptr<KSWorkspaceEntity>& entity : entities()) {
            entity->setPreferredInterfaceOrientationOnDisplay(orientation, display);
        }
        for (const std::shared_ptr<KSWorkspaceApplication>& application : applications()) {
            _rebuildActionsOfApplication(*application);
        }
    }
    KSWorkspaceTransitionContext::finalize();
}

TKInterfaceOrientation KSWorkspaceApplicationTransitionContext::_settledInterfaceOrientation() {
    if (_interfaceOrientation != TKInterfaceOrientation::Unknown) {
        return _interfaceOrientation;
    }
    if (_preferredInterfaceOrientation != TKInterfaceOrientation::Unknown) {
        return _preferredInterfaceOrientation;
    }
    if (_display()->isMainDisplay()) {
        const TKInterfaceOrientation locked = KSWorkspaceBacklight().userLockOrientation();
        if (locked != TKInterfaceOrientation::Unknown) {
            return locked;
        }
    }
    const std::shared_ptr<KSLayoutState> previous = previousLayoutState();
    return previous ? previous->interfaceOrientation() : TKInterfaceOrientation::Unknown;
}

void KSWorkspaceApplicationTransitionContext::_rebuildActionsOfApplication(KSWorkspaceApplication& application) const {
    KSWorkspaceApplication::Actions actions;
    for (const std::shared_ptr<WKSAction>& action : application.actions()) {
        const auto continuation = std::dynamic_pointer_cast<WKSActivityContinuationAction>(action);
        if (!continuation) {
            actions.insert(action);
            continue;
        }
        application.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromPellis);
        if (const auto ours = std::dynamic_pointer_cast<KSActivityContinuationAction>(continuation)) {
            actions.insert(std::make_shared<WKSActivityContinuationAction>(ours->settings()));
        } else {
            WKLogWorkspace().error("%s SWAction for continuation wasn't our expected type.",
                                   "-[KSWorkspaceApplicationTransitionContext finalize]");
            actions.insert(action);
        }
    }
    const Value url = application.objectForActivationSetting(kKSAppActivationSettingURL);
    if (url.isString() && !carriesOpenURLAction(actions, url.stringValue(""))) {
        actions.insert(std::make_shared<WKSOpenURLAction>(url.stringValue("")));
    }
    application.setActions(std::move(actions));
}

std::shared_ptr<WKMutableProcessExecutionContext>
KSWorkspaceApplicationTransitionContext::executionContextForApplication(const KSWorkspaceApplication& entity) const {
    auto context = std::make_shared<WKMutableProcessExecutionContext>();
    const std::shared_ptr<KSApplication>& application = entity.application();

    const Value given = entity.objectForProcessSetting(kKSProcessSettingEnvironment);
    Value environment = given.isDictionary() ? given : Value(Value::Dictionary{});
    if (application && application->classic().defaultClassicMode() != -1) {
        environment.set("CLASSIC", Value(application->classic().defaultClassicMode()));
        if (application->classic().classicAppPhoneAppRunningOnPad()) {
            environment.set("CLASSIC_SUFFIX", Value("handra"));
        }
    }
    context->setEnvironment(std::move(environment));

    context->setWaitForDebugger(entity.boolForProcessSetting(kKSProcessSettingWaitForDebugger));
    context->setDisableASLR(entity.boolForProcessSetting(kKSProcessSettingDisableASLR));
    context->setCheckForLeaks(KSLaunchChecksForLeaks);

    std::vector<std::string> arguments;
    const Value givenArguments = entity.objectForProcessSetting(kKSProcessSettingArguments);
    if (givenArguments.isArray()) {
        for (const Value& argument : givenArguments.arrayValue()) {
            if (argument.isString()) {
                arguments.push_back(argument.stringValue(""));
            }
        }
    }
    context->setArguments(std::move(arguments));
    context->setStandardOutputPath(entity.objectForProcessSetting(kKSProcessSettingStandardOut).stringValue(""));
    context->setStandardErrorPath(entity.objectForProcessSetting(kKSProcessSettingStandardError).stringValue(""));

    context->setWatchdogScaleFactor(watchdogScaleFactor());

    const Value intent = entity.objectForActivationSetting(kKSAppActivationSettingProcessLaunchIntent);
    if (intent.isNumber()) {
        context->setLaunchIntent(static_cast<WKProcessLaunchIntent>(intent.integerValue()));
    } else if (!entity.boolForActivationSetting(kKSAppActivationSettingSuspended)) {
        context->setLaunchIntent(WKProcessLaunchIntent::Foreground);
    } else if (application && application->info()->hasViewServiceEntitlement()) {
        context->setLaunchIntent(WKProcessLaunchIntent::BackgroundViewService);
    } else {
        context->setLaunchIntent(WKProcessLaunchIntent::Background);
    }
    return context;
}

double KSWorkspaceApplicationTransitionContext::watchdogScaleFactor() const {
    const std::vector<std::shared_ptr<KSWorkspaceApplication>> all = applications();
    const auto notRunning = std::count_if(all.begin(), all.end(), [](const std::shared_ptr<KSWorkspaceApplication>& entity) {
        return entity->application() && !entity->application()->isRunning();
    });
    if (notRunning > 1 ||
        KSShellServices::current().workspace().mainWorkspace()->providers().multitasking->isPictureInPictureWindowVisible()) {
        return 2.0;
    }
    return 1.0;
}

std::shared_ptr<WKSDisplay> KSWorkspaceApplicationTransitionContext::_display() const {
    if (std::shared_ptr<WKSDisplay> display = KSWorkspaceTransitionContext::display()) {
        return display;
    }
    return WKDisplayManager::sharedInstance()->mainDisplay();
}

SWDescriptionBuilder KSWorkspaceApplicationTransitionContext::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = KSWorkspaceTransitionContext::succinctDescriptionBuilder();
    builder.appendBoolWithNameIfEqualTo(_background, "background", true);
    return builder;
}
