#pragma once

#include <memory>

class KSUIBannerItem;
class KSUIBannerTargetBase;

// A queue of banner items for the targets it is bound to.
class KSUIBannerSource {
public:
    virtual ~KSUIBannerSource() = default;

    // The item a target would show next, without / with taking it off the queue.
    virtual std::shared_ptr<KSUIBannerItem>
    peekNextBannerItemForTarget(const KSUIBannerTargetBase& target) = 0;
    virtual std::shared_ptr<KSUIBannerItem>
    dequeueNextBannerItemForTarget(const KSUIBannerTargetBase& target) = 0;
};
