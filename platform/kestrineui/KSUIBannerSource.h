#pragma once

#include <cstdint>
#include <memory>

class KSUIBannerContext;
class KSUIBannerItem;
class KSUIBannerTargetBase;
class KSUIBannerView;

// A queue of banner items for the targets it is bound to.
class KSUIBannerSource {
public:
    virtual ~KSUIBannerSource() = default;

    // The item a target would show next, without / with taking it off the queue.
    virtual std::shared_ptr<KSUIBannerItem>
    peekNextBannerItemForTarget(const KSUIBannerTargetBase& target) = 0;
    virtual std::shared_ptr<KSUIBannerItem>
    dequeueNextBannerItemForTarget(const KSUIBannerTargetBase& target) = 0;
    // A new view drawing `context` (a toolkit view whose bannerContext() is
    // `context`); none when the source draws nothing for it.
    virtual std::shared_ptr<KSUIBannerView> newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) {
        (void)context;
        return nullptr;
    }

    // Optional: the stages of each of the source's banner views, once each,
    // in order. Dismiss reasons: 0 none, 1 the user, 2 the system, 3 the source.
    virtual bool respondsToBannerViewWillAppear() const { return false; }
    virtual void bannerViewWillAppear(const std::shared_ptr<KSUIBannerView>& view) { (void)view; }
    virtual bool respondsToBannerViewDidAppear() const { return false; }
    virtual void bannerViewDidAppear(const std::shared_ptr<KSUIBannerView>& view) { (void)view; }
    virtual bool respondsToBannerViewWillDismissForReason() const { return false; }
    virtual void bannerViewWillDismissForReason(const std::shared_ptr<KSUIBannerView>& view, std::int32_t reason) {
        (void)view;
        (void)reason;
    }
    virtual bool respondsToBannerViewDidDismissForReason() const { return false; }
    virtual void bannerViewDidDismissForReason(const std::shared_ptr<KSUIBannerView>& view, std::int32_t reason) {
        (void)view;
        (void)reason;
    }
};
