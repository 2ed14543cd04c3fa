#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KSApplication;
class SWAnimationSettings;
class TKStatusBarStyleRequest;
class TKView;

// An assertion on the shell's own status bar, in force from its making
// until the first invalidate() or its destruction. Main thread.
class KSShellStatusBarAssertion {
public:
    virtual ~KSShellStatusBarAssertion() = default;

    virtual bool statusBarHidden() const = 0;
    virtual unsigned level() const = 0;
    virtual const std::string& reason() const = 0;
    virtual bool isValid() const = 0;
    // Ends the assertion; calling it again does nothing.
    virtual void invalidate() = 0;
};

// The status bar as the workspace, its scenes and its animations reach it:
// the shell's own bar hidden while an application shows, the bar's window
// level, the fake bar drawn over an application's picture, the style
// overrides of the applications in front, and the display's white point
// (the ambrel controller, which the status bar keeps). The status
// bar implements it (`KSStatusBarWorkspaceSide`); the locator hands it to the
// workspace as it makes it. Main thread only.
class KSStatusBarWorkspaceProvider {
public:
    virtual ~KSStatusBarWorkspaceProvider() = default;

    // Hides the shell's status bar at `level` (0 to 10) while the assertion lasts.
    virtual std::shared_ptr<KSShellStatusBarAssertion> assertStatusBarHidden(unsigned level,
                                                                            std::string reason) = 0;
    // The window level the status bar takes when nothing asks for another.
    virtual void setDefaultWindowLevel(double level) = 0;
    // A bar of `bounds` as an application's own would show, with its live
    // items, upright in `orientation`, with the breadcrumb's titles (either
    // may be empty) and the style asked for.
    virtual std::shared_ptr<TKView>
    makeSnapshotStatusBar(const Rect& bounds, TKInterfaceOrientation orientation, const std::string& title,
                          const std::string& secondaryTitle,
                          std::shared_ptr<const TKStatusBarStyleRequest> styleRequest) = 0;
    // Every style override brought up to date for the applications in front.
    virtual void updateStyleOverridesForForegroundApplications(std::vector<std::shared_ptr<KSApplication>> applications) = 0;

    // The white point: whether the display adapts it, the adaptivity styles
    // it follows (the weakest of their modes), and the way from one set of
    // styles toward another, `toPercentage` of the way.
    virtual bool supportsWhitePointAdaptation() const = 0;
    virtual void setWhitePointAdaptivityStyles(const std::vector<std::int64_t>& styles,
                                               const std::shared_ptr<const SWAnimationSettings>& settings) = 0;
    virtual void transitionWhitePointAdaptivityStyles(const std::vector<std::int64_t>& fromStyles,
                                                      const std::vector<std::int64_t>& toStyles, double fromPercentage,
                                                      double toPercentage,
                                                      const std::shared_ptr<const SWAnimationSettings>& settings) = 0;
};
