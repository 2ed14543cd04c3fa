/*
 * Lets the workspace drive the home screen through an abstract provider, without knowing the icon
 * and UI controllers behind it. The object stores no controller and looks them up anew on each
 * call, so it goes on working when they are made after it.
 */
#pragma once

#include "workspace/KSHomeScreenWorkspaceProvider.h"

class KSShellServices;

// The home screen's side of the workspace, through the icon and UI
// controllers the services hold.
class KSHomeScreenWorkspaceSide final : public KSHomeScreenWorkspaceProvider {
public:
    // The services are kept by reference and must outlive this object.
    explicit KSHomeScreenWorkspaceSide(KSShellServices& services) : _services(services) {}

    std::shared_ptr<KSUIAnimationZoomApp> makeZoomAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                                           KSUIAnimationZoomApp::ZoomDirection direction) override;
    std::shared_ptr<KSIconModel> iconModel() override;
    std::shared_ptr<KSIcon> expandedIcon() override;
    void popToCurrentRootIconList() override;
    std::shared_ptr<TKView> iconListView() override;
    // Null until something else has made an icon controller; use iconModel() where making one is
    // wanted.
    std::shared_ptr<KSIconModel> existingIconModel() override;
    void scrollToIconListContainingIcon(const std::shared_ptr<KSIcon>& icon, bool animate) override;
    void disableReachabilityImmediately(bool immediately) override;
    bool isClosingFolder() const override;
    void dismissApplicationShareSheet() override;
    std::shared_ptr<KSSearchableIcons> existingSearchableIcons() override;
    bool isEditingIcons() const override;
    double firstIconListTopOffset() const override;
    double dockDefaultHeight() const override;
    void setAllowIconRotationForReason(bool allow, const std::string& reason) override;
    void restoreContent() override;
    void restoreContentAndUnscatterIconsAnimatedWithCompletion(bool animated,
                                                               std::function<void(bool finished)> completion) override;
    bool isUIMade() const override;
    void tearDownIconListAndBar() override;
    void clearSwitchAppList() override;
    bool isAppSwitcherShowing() const override;
    float batteryCapacity() const override;
    bool hasTodayPage() const override;
    // The completion must not be empty. It hears true when the today page is the one on show as
    // the scroll ends.
    void scrollToTodayPage(std::function<void(bool shown)> completion) override;

private:
    KSShellServices& _services;
};
