/*
 * Lets the workspace reach the status bar through the KSStatusBarWorkspaceProvider interface,
 * without knowing the managers and controllers behind it. The object's one field is a reference to
 * the shell services, so the calls do not depend on each other and need no particular order.
 */
#pragma once

#include "workspace/KSStatusBarWorkspaceProvider.h"

// A forward declaration is enough here because the class holds just a reference; the full type is
// needed in the implementation.
class KSShellServices;

// The status bar's side of the workspace: the shell's own bar through its
// manager, the fake bar over an application's picture, the style-override
// service and the ambrel controller.
class KSStatusBarWorkspaceSide final : public KSStatusBarWorkspaceProvider {
public:
    explicit KSStatusBarWorkspaceSide(KSShellServices& services) : _services(services) {}

    std::shared_ptr<KSShellStatusBarAssertion> assertStatusBarHidden(unsigned level, std::string reason) override;
    void setDefaultWindowLevel(double level) override;
    // Returned as a plain TKView, so callers do not depend on the concrete fake bar.
    std::shared_ptr<TKView> makeSnapshotStatusBar(const Rect& bounds, TKInterfaceOrientation orientation,
                                                  const std::string& title, const std::string& secondaryTitle,
                                                  std::shared_ptr<const TKStatusBarStyleRequest> styleRequest) override;
    void updateStyleOverridesForForegroundApplications(std::vector<std::shared_ptr<KSApplication>> applications) override;
    bool supportsWhitePointAdaptation() const override;
    void setWhitePointAdaptivityStyles(const std::vector<std::int64_t>& styles,
                                       const std::shared_ptr<const SWAnimationSettings>& settings) override;
    void transitionWhitePointAdaptivityStyles(const std::vector<std::int64_t>& fromStyles,
                                              const std::vector<std::int64_t>& toStyles, double fromPercentage,
                                              double toPercentage,
                                              const std::shared_ptr<const SWAnimationSettings>& settings) override;

private:
    // Not owned: the services object must outlive this one.
    KSShellServices& _services;
};
