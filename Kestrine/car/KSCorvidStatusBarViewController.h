#pragma once

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class KSCorvidSessionConfiguration;
class KSCorvidStatusBarStateProvider;
class SWUIAnimationFactory;
class TKGestureRecognizer;
class TKStatusBarView;

// Decides the car status bar's style overrides and handles its buttons (the
// car screen controller).
class KSCorvidStatusBarStyleDelegate {
public:
    virtual ~KSCorvidStatusBarStyleDelegate() = default;
    virtual std::int64_t statusBarStyleForRequestedStyleOverrides(std::int64_t requestedStyle,
                                                                  std::uint64_t overrides) const = 0;
    virtual void statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action) = 0;
};

// Hears the car's back button pressed while the status bar has focus.
class KSCorvidStatusBarViewControllerDelegate {
public:
    virtual ~KSCorvidStatusBarViewControllerDelegate() = default;
    virtual void handleStatusBarBackPress() = 0;
};

// The car status bar's controller: a vertical strip on the driver's side
// (the right edge for a right-hand-drive car, the left otherwise) with a
// 1-point separator towards the content, fed by the car's status-bar state
// provider. It keeps the style last requested and the reasons it is hidden
// for (it shows while there are none). Main thread only.
class KSCorvidStatusBarViewController final : public TKViewController {
public:
    static constexpr std::int64_t kDefaultStyle = 400;
    static constexpr std::int64_t kStartupStyle = 404;
    static constexpr double kSeparatorWhite = 48.0 / 255.0;

    // The configuration is required.
    KSCorvidStatusBarViewController(std::shared_ptr<KSCorvidSessionConfiguration> configuration,
                                    const std::shared_ptr<KSCorvidStatusBarViewControllerDelegate>& delegate);

    void loadView() override;

    std::shared_ptr<KSCorvidStatusBarStyleDelegate> statusBarStyleDelegate() const {
        return _statusBarStyleDelegate.lock();
    }
    // A new delegate's overrides apply at once to a bar that shows.
    void setStatusBarStyleDelegate(const std::shared_ptr<KSCorvidStatusBarStyleDelegate>& delegate);

    // The reason is required.
    void
    setStatusBarHiddenForReasonWithAnimationFactory(bool hidden, const std::string& reason,
                                                    const std::shared_ptr<SWUIAnimationFactory>& factory);
    // Kept while the bar is hidden, and shown when it shows again.
    void
    updateStatusBarWithRequestedStyleAnimationFactory(std::int64_t style,
                                                      const std::shared_ptr<SWUIAnimationFactory>& factory);

    bool isStatusBarHidden() const { return !_statusBarHideReasons.empty(); }
    const std::set<std::string>& statusBarHideReasons() const { return _statusBarHideReasons; }
    std::int64_t requestedStyle() const { return _requestedStyle; }
    // The style the bar shows: the requested one after the delegate's overrides.
    std::int64_t styleForRequestedStyleOverrides(std::int64_t style, std::uint64_t overrides) const;
    void statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action);
    // The bar's new height in its style is its width on the car's screen.
    void statusBarWillAnimateFromHeightToHeight(double fromHeight, double toHeight);

    // A bar like the live one, for animations; the caller owns it.
    std::shared_ptr<TKStatusBarView> newFakeStatusBar() { return newFakeStatusBarWithStyle(_requestedStyle); }
    std::shared_ptr<TKStatusBarView> newFakeStatusBarWithStyle(std::int64_t style);

    bool isSeparatorHidden() const { return _separatorHidden; }
    void setSeparatorHidden(bool hidden);

    const std::shared_ptr<KSCorvidStatusBarStateProvider>& statusBarStateProvider() const {
        return _statusBarStateProvider;
    }
    const std::shared_ptr<TKStatusBarView>& statusBarView() const { return _statusBarView; }
    const std::shared_ptr<TKView>& separatorView() const { return _separatorView; }
    const std::shared_ptr<TKGestureRecognizer>& backPressRecognizer() const { return _backPressRecognizer; }
    double statusBarWidth() const { return _statusBarWidth; }

private:
    void _layoutStatusBar(TKStatusBarView& bar);
    // The bar draws the car's own data, made by the state provider.
    void _takeDataFromProvider(TKStatusBarView& bar) const;
    // The bar's buttons (home) reach the style delegate; fakes for animations
    // carry them too, so that they look like the live bar.
    void _takeButtonPresses(TKStatusBarView& bar);
    void _requestStyleOnBar(std::int64_t style, const std::shared_ptr<SWUIAnimationFactory>& factory);

    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    std::shared_ptr<KSCorvidStatusBarStateProvider> _statusBarStateProvider;
    std::shared_ptr<TKStatusBarView> _statusBarView;
    std::weak_ptr<KSCorvidStatusBarStyleDelegate> _statusBarStyleDelegate;
    std::set<std::string> _statusBarHideReasons;
    std::int64_t _requestedStyle = kDefaultStyle;
    bool _styleHasBeenRequested = false;
    double _statusBarWidth = 0;
    std::shared_ptr<TKView> _separatorView;
    bool _separatorHidden = false;
    std::shared_ptr<TKGestureRecognizer> _backPressRecognizer;
    std::weak_ptr<KSCorvidStatusBarViewControllerDelegate> _delegate;

    void _backPressed(TKGestureRecognizer& recognizer);
};
