/*
 * Publishes one display layout element for the car's now-playing entity. A registered factory lets
 * the class be made by name; configuring it then runs the base's work, and builds and stores the
 * element if none is there yet.
 */
#include "car/KSCorvidNowPlayingLayoutElementViewController.h"

#include "applications/KSApplication.h"
#include "car/KSCorvidWorkspaceNowPlayingEntity.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplay.h"

void KSCorvidNowPlayingLayoutElementViewController::registerClassForLayout() {
    if (factoryForClass(kClassName)) {
        return;
    }
    registerClass(std::string(kClassName),
                  [](std::shared_ptr<WKSDisplay> display) -> std::shared_ptr<KSLayoutElementViewController> {
                      return std::make_shared<KSCorvidNowPlayingLayoutElementViewController>(std::move(display));
                  });
}

void KSCorvidNowPlayingLayoutElementViewController::viewDidLoad() {
    KSLayoutElementViewController::viewDidLoad();
    view()->setUserInteractionEnabled(false);
}

void KSCorvidNowPlayingLayoutElementViewController::configureWithEntityForElementLayoutState(
    const std::shared_ptr<KSWorkspaceEntity>& entity, const std::shared_ptr<KSLayoutElement>& element,
    const std::shared_ptr<KSLayoutState>& layoutState) {
    // A null entity fails this check as well as one of another kind, so the code below may use the
    // entity freely.
    KS_ASSERT(entity && entity->isCorvidNowPlayingEntity(),
              "Invalid parameter not satisfying: [entity isCorvidNowPlayingEntity]");
    KSLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
    // An existing element is kept as it is: configuring again with another application or role
    // does not update its bundle identifier or layout role.
    if (displayLayoutElement()) {
        return;
    }
    const auto type = display() ? display()->type() : WKSDisplayType::Car;
    auto published = std::make_shared<WKDisplayLayoutElement>(
        type, std::string(KSSDisplayLayoutElementNowPlayingIdentifier),
        WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
    const auto application = entity->workspaceApplication();
    // Without a workspace application, or without the application behind it, the element is still
    // published, with an empty bundle identifier.
    const std::string bundleIdentifier =
        application && application->application() ? application->application()->bundleIdentifier() : "";
    const auto role = element ? element->layoutRole() : KSLayoutRole::Undefined;
    // The builder reads the identifier and role by reference, so it has to run before this method
    // returns.
    published->updateWithBuilder([&](WKSDisplayLayoutElement& values) {
        values.setTKApplicationElement(true);
        values.setBundleIdentifier(bundleIdentifier);
        values.setLayoutRole(KSDisplayLayoutRoleForLayoutRole(role));
        values.setFillsDisplayBounds(true);
        values.setLevel(1);
    });
    _setDisplayLayoutElement(std::move(published));
}
