#pragma once

#include "icons/KSIconBlurryBackgroundViewObserver.h"
#include "icons/KSIconWallpaperBackgroundClient.h"
#include "toolkit/TKView.h"

#include <functional>
#include <memory>

// A small frosted-glass plate: the piece of the blurred home-screen wallpaper
// that lies behind it, or a flat colour tinted after the wallpaper when
// blurring is off or there is no blurred wallpaper. The process-wide
// wallpaper background provider styles every plate from its creation to its
// destruction, except while the plate suppresses external updates. A plate
// has no subviews.
class KSIconBlurryBackgroundView : public TKView, public KSIconWallpaperBackgroundClient {
public:
    // Decides from the icon colour settings whether the plate blurs.
    using WantsBlurEvaluator = std::function<bool(const KSIconColorSettings& settings)>;

    explicit KSIconBlurryBackgroundView(const Rect& frame);
    ~KSIconBlurryBackgroundView() override;

    Rect wallpaperRelativeBounds() const override { return _wallpaperRelativeBounds; }
    // The plate's bounds centred on `center` (wallpaper coordinates); a change
    // moves the plate's crop of the blurred wallpaper.
    void setWallpaperRelativeCenter(const Point& center);

    bool isSuppressingExternalUpdates() const { return _suppressesExternalUpdates; }
    // While on, the plate keeps its look; switching it off styles it again.
    void setSuppressesExternalUpdates(bool suppresses);

    std::shared_ptr<KSIconBlurryBackgroundViewObserver> observer() const { return _observer.lock(); }
    void setObserver(const std::shared_ptr<KSIconBlurryBackgroundViewObserver>& observer) { _observer = observer; }

    const WantsBlurEvaluator& wantsBlurEvaluator() const { return _wantsBlurEvaluator; }
    // None means the plate always wants blur. A new evaluator restyles the
    // plate at once, so it never shows a look its evaluator refuses.
    void setWantsBlurEvaluator(WantsBlurEvaluator evaluator);

    bool wantsBlur(const KSIconColorSettings& settings) const override;
    void setWallpaperBackgroundRectForContentsWithFallbackColor(
        const Rect& rect, const std::shared_ptr<TKImage>& contents,
        const std::shared_ptr<const TKColor>& fallbackColor) override;
    void setBlurring(bool blurring) override;
    bool isBlurring() const override { return _isBlurring; }

    // Raises "KSIconBlurryBackgroundViews cannot have subviews."
    void didAddSubview(const std::shared_ptr<TKView>& subview) override;

private:
    Rect _wallpaperRelativeBounds;
    bool _isBlurring = false;
    bool _suppressesExternalUpdates = false;
    std::weak_ptr<KSIconBlurryBackgroundViewObserver> _observer;
    WantsBlurEvaluator _wantsBlurEvaluator;
};
