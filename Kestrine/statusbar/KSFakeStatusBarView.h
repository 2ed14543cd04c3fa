#pragma once

#include "toolkit/TKView.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKStatusBarAnimationParameters.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class TKColor;
class TKStatusBarStyleRequest;

// A status bar drawn by the shell itself over a picture of an application
// (a zoom view) or of the home screen, looking as the application's bar
// would: its style request, its orientation and the breadcrumb titles of the
// application the user came from. It never takes touches. Main thread only.
class KSFakeStatusBarView final : public TKView {
public:
    explicit KSFakeStatusBarView(const Rect& frame);

    const std::shared_ptr<const TKStatusBarStyleRequest>& styleRequest() const { return _styleRequest; }
    void setStyleRequest(std::shared_ptr<const TKStatusBarStyleRequest> request) {
        setStyleRequestAnimationParameters(std::move(request), std::nullopt);
    }
    // Changes the style the way `parameters` say (at once without them).
    void setStyleRequestAnimationParameters(std::shared_ptr<const TKStatusBarStyleRequest> request,
                                            const std::optional<TKStatusBarAnimationParameters>& parameters);
    // How the last style change animated; none when it did not.
    const std::optional<TKStatusBarAnimationParameters>& lastStyleAnimationParameters() const {
        return _styleAnimationParameters;
    }
    // Whether only the items in the middle of the bar (the time) show.
    bool showsOnlyCenterItems() const { return _showsOnlyCenterItems; }
    void setShowsOnlyCenterItems(bool only) { _showsOnlyCenterItems = only; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation) { _orientation = orientation; }
    // Whether its items (a busy indicator, say) keep animating.
    bool persistentAnimationsEnabled() const { return _persistentAnimationsEnabled; }
    void setPersistentAnimationsEnabled(bool enabled) { _persistentAnimationsEnabled = enabled; }

    // Either may be empty. The breadcrumbs are the bar's local data overrides.
    void setOverrideBreadcrumbTitleSecondaryTitle(std::string title, std::string secondaryTitle);
    // Back to the live data: no breadcrumbs.
    void clearLocalDataOverrides() { setOverrideBreadcrumbTitleSecondaryTitle({}, {}); }
    const std::string& overrideBreadcrumbTitle() const { return _breadcrumbTitle; }
    const std::string& overrideBreadcrumbSecondaryTitle() const { return _breadcrumbSecondaryTitle; }

    // Whoever decides the bar's style overrides in place of its own data;
    // held weakly, none by default.
    std::shared_ptr<Object> styleDelegate() const { return _styleDelegate.lock(); }
    void setStyleDelegate(const std::shared_ptr<Object>& delegate) { _styleDelegate = delegate; }
    // The colour its items are drawn in instead of the style's; none by default.
    const std::shared_ptr<const TKColor>& tintColor() const { return _tintColor; }
    void setTintColor(std::shared_ptr<const TKColor> color) { _tintColor = std::move(color); }

private:
    std::shared_ptr<const TKStatusBarStyleRequest> _styleRequest;
    std::optional<TKStatusBarAnimationParameters> _styleAnimationParameters;
    bool _showsOnlyCenterItems = false;
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
    bool _persistentAnimationsEnabled = true;
    std::string _breadcrumbTitle;
    std::string _breadcrumbSecondaryTitle;
    std::weak_ptr<Object> _styleDelegate;
    std::shared_ptr<const TKColor> _tintColor;
};
