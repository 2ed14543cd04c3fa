#pragma once

#include <functional>
#include <memory>

class TKStatusBarStyleRequest;
class TKWindow;
struct KSAppStatusBarTransitionInfo;
struct TKStatusBarAnimationParameters;

// The home screen as the transition animations reach it: its window, the icon
// a launch highlighted, an open folder, its content and icons coming back at
// start-up, and the fake status bar it draws while an application zooms. The
// home screen implements it (`KSHomeScreenTransitionSide`); the shell hands it
// to the workspace as it starts it (`KSAnimationProviders`). Before the home
// screen is made each call finds nothing and does nothing, but for
// `restoreContent`. Main queue only.
class KSTransitionHomeScreen {
public:
    virtual ~KSTransitionHomeScreen() = default;

    // The home UI's window; none before start-up made it (an animation never makes it).
    virtual std::shared_ptr<TKWindow> window() const = 0;
    virtual void clearHighlightedIcon() = 0;
    virtual bool hasOpenFolder() const = 0;

    // Start-up: the content comes back (the home UI made if need be), then the
    // icons come into their places, animated, after `delay` seconds; the
    // completion runs once they are there, at once without icons.
    virtual void restoreContent() = 0;
    virtual void unscatterIconsAfterDelayWithCompletion(double delay, std::function<void()> completion) = 0;
    virtual void restoreContentAndUnscatterIconsAnimated(bool animated) = 0;

    // The fake status bar: gone, laid out with a style request (and seen or
    // not), and animated from the transition's start to its end.
    virtual void removeFakeStatusBar() = 0;
    virtual void
    showFakeStatusBarWithStyleRequest(const std::shared_ptr<const TKStatusBarStyleRequest>& request,
                                      bool visible) = 0;
    virtual void
    animateFakeStatusBarWithParametersTransition(const TKStatusBarAnimationParameters& parameters,
                                                 const KSAppStatusBarTransitionInfo& transition) = 0;
};
