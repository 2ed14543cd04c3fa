#pragma once

#include "icons/KSIconBadgeView.h"

#include "toolkit/TKSettingsKeyObserver.h"

#include <memory>

class KSFParallaxSettings;

// The class-level answers of the floating badges: the device's own badges,
// with text bitmaps of their own.
class KSIconParallaxBadgeViewClass final : public KSIconBadgeViewClass {
public:
    static const std::shared_ptr<const KSIconBadgeViewClass>& badgeViewClass();

    std::string name() const override { return "KSIconParallaxBadgeView"; }
    KSViewClass viewClass() const override;
};

// A badge that floats over its icon: it slides a few points each way as the
// device tilts, by the tunable icon-badge parallax settings, and follows
// their changes.
class KSIconParallaxBadgeView final : public KSIconBadgeView, public TKSettingsKeyObserver {
public:
    KSIconParallaxBadgeView();
    ~KSIconParallaxBadgeView() override;

    // Once the view is owned, it observes its settings and takes its effects.
    void didMoveToSuperview() override;
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

private:
    void _applyParallaxSettings();

    std::shared_ptr<KSFParallaxSettings> _parallaxSettings;
    bool _observingSettings = false;
};
