#pragma once

#include "toolkit/TKStatusBarAnimationParameters.h"
#include "toolkit/TKStatusBarView.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class TKColor;
class TKStatusBarStyleRequest;

// A status bar drawn by the shell itself over a picture of an application
// (a zoom view, a snapshot) or of the home screen, looking as the
// application's bar would: its style request, its orientation and the
// breadcrumb titles of the application the user came from, or the fixed look
// of a snapshot. What it shows beyond the live status-bar data are its local
// data overrides. It never takes touches. Main thread only.
class KSFakeStatusBarView final : public TKStatusBarView {
public:
    // The instant a snapshot's clock shows: 9:41 in the morning where the
    // snapshot time zone is.
    static constexpr double kSnapshotTimeIntervalSinceReferenceDate = 190057260;
    static constexpr const char* kSnapshotTimeZoneName = "America/Los_Angeles";
    static constexpr int kSnapshotSignalStrengthBars = 5;
    static constexpr int kSnapshotWiFiSignalStrengthBars = 3;
    static constexpr int kSnapshotBatteryCapacity = 100;

    // The bar draws its items, as the toolkit's status-bar view made with a
    // frame alone does; made without the foreground view, it keeps its place
    // and style but draws none.
    explicit KSFakeStatusBarView(const Rect& frame, bool showForegroundView = true);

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
    // Whether its items (a busy indicator, say) keep animating.
    bool persistentAnimationsEnabled() const { return _persistentAnimationsEnabled; }
    void setPersistentAnimationsEnabled(bool enabled) { _persistentAnimationsEnabled = enabled; }

    // Every item off but the battery and, when `timeEnabled`, the time at
    // 9:41; full cellular and Wi-Fi bars and a full battery. The cellular
    // signal and the data network follow the live data, and so does the
    // service unless the cellular radio is active, when it is off. Replaces
    // every local override, breadcrumbs included.
    void setSnapshotOverridesWithTimeEnabled(bool timeEnabled);
    // Only the two breadcrumb titles overridden; an empty title leaves its
    // field empty. Replaces every local override, the snapshot look included,
    // unless both titles are empty: then nothing changes.
    void setOverrideBreadcrumbTitleSecondaryTitle(const std::string& title, const std::string& secondaryTitle);
    // The breadcrumbs that the local overrides show; empty when none do.
    std::string overrideBreadcrumbTitle() const;
    std::string overrideBreadcrumbSecondaryTitle() const;
    // The snapshot clock's text in the current locale's short time style.
    static std::string snapshotTimeString();

    // Whoever decides the bar's style overrides in place of its own data;
    // held weakly, none by default.
    std::shared_ptr<Object> styleDelegate() const { return _styleDelegate.lock(); }
    void setStyleDelegate(const std::shared_ptr<Object>& delegate) { _styleDelegate = delegate; }
    // The colour its items are drawn in instead of the style's; none by default.
    const std::shared_ptr<const TKColor>& tintColor() const { return _tintColor; }
    void setTintColor(std::shared_ptr<const TKColor> color);

private:
    // The items' colour: the tint, else the style request's own colour,
    // else the style's.
    void _updateForegroundColor();

    std::shared_ptr<const TKStatusBarStyleRequest> _styleRequest;
    std::optional<TKStatusBarAnimationParameters> _styleAnimationParameters;
    bool _persistentAnimationsEnabled = true;
    std::weak_ptr<Object> _styleDelegate;
    std::shared_ptr<const TKColor> _tintColor;
};
