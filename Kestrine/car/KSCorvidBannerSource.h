#pragma once

#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerTargetManager.h"

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class KSCorvidBannerItem;
class KSCorvidSessionConfiguring;

// A queue of car banner items, oldest first, for the one banner target whose
// identifier it was given: it binds to that target when the banner target
// manager reports it, and lets go when the manager reports it gone. Make a
// kind with make<Kind>(); main thread only.
class KSCorvidBannerSource : public Object, public KSUIBannerSource, public KSUIBannerTargetManagerObserver {
public:
    // Watches `manager` (the process's banner targets); the configuration
    // and the identifier are required.
    KSCorvidBannerSource(std::weak_ptr<KSUIBannerTargetManager> manager,
                         std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                         const void* allowedTargetIdentifier);
    ~KSCorvidBannerSource() override;

    template <class Kind, class... Arguments> static std::shared_ptr<Kind> make(Arguments&&... arguments) {
        auto source = std::make_shared<Kind>(std::forward<Arguments>(arguments)...);
        source->_startObserving();
        return source;
    }

    const std::shared_ptr<KSCorvidSessionConfiguring>& configuration() const { return _configuration; }
    const std::shared_ptr<KSUIBannerTargetBase>& target() const { return _target; }
    const std::vector<std::shared_ptr<KSCorvidBannerItem>>& enqueuedItems() const { return _enqueuedItems; }

    // Queues the item and tells the bound target; nullptr is ignored.
    void enqueueItem(const std::shared_ptr<KSCorvidBannerItem>& item);
    std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase& target) override;
    std::shared_ptr<KSUIBannerItem>
    dequeueNextBannerItemForTarget(const KSUIBannerTargetBase& target) override;
    // The car banner view of one of this source's contexts.
    std::shared_ptr<KSUIBannerView> newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) override;

    void bannerTargetManagerDidAddTarget(KSUIBannerTargetManager& manager,
                                         const std::shared_ptr<KSUIBannerTargetBase>& target) override;
    void bannerTargetManagerDidRemoveTarget(KSUIBannerTargetManager& manager,
                                            const std::shared_ptr<KSUIBannerTargetBase>& target) override;

    // The item of this source on the bound target's screen (or set aside there).
    std::shared_ptr<KSCorvidBannerItem> currentItemFromTarget() const;
    void dismissCurrentItemFromTarget();
    std::vector<std::size_t> indexesOfEnqueuedItemsMatchingContext(const Object& context) const;
    void removeEnqueuedItemsAtIndexes(const std::vector<std::size_t>& indexes);
    // The current item when it matches, then the matching queued ones in order; answers how many.
    std::size_t enumerateAllItemsMatchingContextWithBlock(
        const Object& context, const std::function<void(KSCorvidBannerItem& item)>& block) const;

    // Run by make(), once the source is owned; kinds add what they watch.
    virtual void _startObserving();

private:
    // It may go first at the end of a run.
    std::weak_ptr<KSUIBannerTargetManager> _manager;
    std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    const void* _allowedTargetIdentifier;
    std::shared_ptr<KSUIBannerTargetBase> _target;
    std::vector<std::shared_ptr<KSCorvidBannerItem>> _enqueuedItems;
};
