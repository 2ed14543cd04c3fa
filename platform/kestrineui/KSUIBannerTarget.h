#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class KSUIBannerContext;
class KSUIBannerSource;

// A place that shows banners, one at a time, from the sources registered
// with it. Idiom 0 is the device's own screen, 1 a car screen.
class KSUIBannerTargetBase {
public:
    virtual ~KSUIBannerTargetBase() = default;

    virtual void registerSource(const std::shared_ptr<KSUIBannerSource>& source) = 0;
    virtual void unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) = 0;
    virtual void modallyPresentBannerWithContext(const std::shared_ptr<KSUIBannerContext>& context) = 0;
    virtual bool isShowingModalBanner() const = 0;
    // The source has something new to show.
    virtual void signalSource(const std::shared_ptr<KSUIBannerSource>& source) = 0;
    virtual std::shared_ptr<KSUIBannerContext>
    currentBannerContextForSource(const KSUIBannerSource& source) const = 0;
    virtual void dismissCurrentBannerContextForSource(const KSUIBannerSource& source) = 0;
    virtual void cacheBannerForContextWithCompletion(const std::shared_ptr<KSUIBannerContext>& context,
                                                     std::function<void()> completion) = 0;
    virtual void removeCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>& context) = 0;
    // An opaque identity a source binds to.
    virtual const void* bannerTargetIdentifier() const = 0;
    virtual std::int64_t bannerTargetIdiom() const = 0;
};

// A target that registers itself with the banner target manager.
class KSUIBannerTargetImplementation : public KSUIBannerTargetBase {};
