#pragma once

#include "toolkit/TKPageControl.h"

#include <cstdint>
#include <memory>

class KSIconListPageControl;
class KSIconPageIndicatorImageSetCache;
class KSIconPageIndicatorImageSetResult;
class TKImage;

class KSIconListPageControlDelegate {
public:
    virtual ~KSIconListPageControlDelegate() = default;
    // Direction 0 towards the previous page, 1 towards the next.
    virtual void pageControlDidRecieveTouchInDirection(KSIconListPageControl& pageControl,
                                                       std::int64_t direction) = 0;
};

// The page dots of the home screen and of folders. The dots are drawn from
// images that follow the wallpaper's legibility (over a dark background each
// stands over a soft shadow) and are shared through an image-set cache; the
// first dot may be the search glyph. The control does
// not step pages itself: a tap on either half goes to its delegate as a
// direction. Main thread only.
class KSIconListPageControl : public TKPageControl {
public:
    KSIconListPageControl() : KSIconListPageControl(Rect{}) {}
    explicit KSIconListPageControl(const Rect& frame) : TKPageControl(frame) {}

    double defaultHeight();

    std::shared_ptr<KSIconListPageControlDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSIconListPageControlDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSIconPageIndicatorImageSetCache>& imageSetCache() const { return _imageSetCache; }
    void setImageSetCache(std::shared_ptr<KSIconPageIndicatorImageSetCache> cache) { _imageSetCache = std::move(cache); }
    bool shouldShowSearchIndicator() const { return _shouldShowSearchIndicator; }
    void setShouldShowSearchIndicator(bool show) { _shouldShowSearchIndicator = show; }
    bool legibilityEnabled() const { return _legibilityEnabled; }
    void setLegibilityEnabled(bool enabled) { _legibilityEnabled = enabled; }
    bool hasSetLegibility() const { return _hasSetLegibility; }

    // Ignored while legibility is off.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    void touchesBeganWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {}
    void touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) override {}
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void setFrame(const Rect& frame) override;

    virtual std::shared_ptr<TKImage> _iconListIndicatorImage(bool enabled) const;

    // The colours of the current page's dot and of the others for the settings.
    static std::shared_ptr<const TKColor> primaryColorForSettings(const TKLegibilitySettings& settings);
    static std::shared_ptr<const TKColor> secondaryColorForSettings(const TKLegibilitySettings& settings);

private:
    std::weak_ptr<KSIconListPageControlDelegate> _delegate;
    bool _hasSetLegibility = false;
    bool _shouldShowSearchIndicator = false;
    double _cachedDefaultHeight = 0;
    std::shared_ptr<KSIconPageIndicatorImageSetResult> _pageIndicatorImageSets;
    std::shared_ptr<KSIconPageIndicatorImageSetResult> _searchIndicatorImageSets;
    bool _legibilityEnabled = true;
    std::shared_ptr<KSIconPageIndicatorImageSetCache> _imageSetCache;

    friend class KSIconListPageControlTestApi;
    std::shared_ptr<TKView> _indicatorViewEnabled(bool enabled, std::int64_t index) override;
    void _transitionIndicatorToEnabled(const std::shared_ptr<TKView>& indicator, bool enabled,
                                       std::int64_t index) override;
    void _invalidateIndicators() override;
    void _setIndicatorImageToEnabled(const std::shared_ptr<TKView>& indicator, bool enabled, std::int64_t index);
    std::shared_ptr<TKImage> _searchIndicatorImage(bool enabled) const;
};
