#pragma once

#include "scenes/KSAppView.h"
#include "switcher/KSAppSwitcherPageView.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DispatchQueue;
class KSAppSwitcherSnapshotView;
class KSDeckSwitcherPageView;
class KSDisplayItem;
class KSLayoutState;
class KSMainDisplayLayoutState;
class KSSwitcherAppViewWrapperPageContentView;

// What the provider asks of the deck.
class KSDeckSwitcherPageViewProviderDelegate {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    virtual ~KSDeckSwitcherPageViewProviderDelegate() = default;
    virtual TKInterfaceOrientation orientationForPageViewFromProvider() = 0;
    virtual Item initialDisplayItemForPageViewFromProvider() = 0;
    virtual std::shared_ptr<KSMainDisplayLayoutState> initialLayoutStateForPageViewFromProvider() = 0;
    virtual Size sizeForDisplayItemFromProvider(const Item& item) = 0;
    virtual Size contentSizeForDisplayItemFromProvider(const Item& item) = 0;
};

// The run of items whose cards show through the deck.
struct KSDeckSwitcherItemRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const KSDeckSwitcherItemRange&, const KSDeckSwitcherItemRange&) = default;
};

// Makes the page of every deck card and the content in it: the home screen's
// page (one, reused); the live application for the card the switcher came
// from and for the applications on screen; a snapshot for every other
// application. Live contents and snapshots are cached per item, and
// snapshots are kept only for a window of cards around the visible ones, as
// many as the device allows; they are decoded on the provider's queue.
// Main thread only.
class KSDeckSwitcherPageViewProvider final : public Object,
                                             public KSAppSwitcherPageViewDelegate,
                                             public KSAppViewHostRequester {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    static constexpr const char* kHostRequesterIdentifier = "KSDeckSwitcherRequester";

    explicit KSDeckSwitcherPageViewProvider(
        const std::shared_ptr<KSDeckSwitcherPageViewProviderDelegate>& delegate);

    // How many snapshot contents this device keeps at once.
    static std::size_t _totalItemsForWhichToKeepAroundSnapshots();

    std::shared_ptr<KSDeckSwitcherPageView> pageViewForDisplayItem(const Item& item, bool synchronously);
    void purgePageViewForDisplayItem(const Item& item);
    // Purges what left the list, and snapshots outside the window around the visible cards.
    void updateCachedPageViewsWithVisibleItemRangeAllItems(KSDeckSwitcherItemRange visibleRange,
                                                           const std::vector<Item>& allItems);
    bool isHostingDisplayItem(const Item& item) const;
    const std::map<std::string, std::shared_ptr<KSAppSwitcherSnapshotView>>& snapshotViews() const {
        return _appSnapshots;
    }
    const std::shared_ptr<DispatchQueue>& snapshotQueue() const { return _snapshotQueue; }

    // KSAppSwitcherPageViewDelegate: the content fills the page, untransformed.
    std::int64_t resizingPolicyForPageView(const KSAppSwitcherPageView&) override { return 1; }
    AffineTransform contentViewTransformForPageView(const KSAppSwitcherPageView&) override {
        return AffineTransform::identity();
    }
    // KSAppViewHostRequester
    std::string appViewRequesterIdentifier(const KSAppView&) const override {
        return kHostRequesterIdentifier;
    }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return 1; }

private:
    bool _shouldHostAppDisplayItem(const Item& item) const;
    bool _isSnapshotItem(const Item& item) const;
    std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>
    _contextHostingAppViewForDisplayItem(const Item& item);
    std::shared_ptr<KSAppSwitcherSnapshotView> _snapshotViewForDisplayItem(const Item& item,
                                                                           bool synchronously);
    void _purgeContentsForKey(const std::string& key);

    std::weak_ptr<KSDeckSwitcherPageViewProviderDelegate> _delegate;
    const std::shared_ptr<DispatchQueue> _snapshotQueue;
    KSDeckSwitcherItemRange _lastVisibleRange;
    std::shared_ptr<KSDeckSwitcherPageView> _homeScreenPageView;
    std::map<std::string, std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>> _hostedApps;
    std::map<std::string, std::shared_ptr<KSAppSwitcherSnapshotView>> _appSnapshots;
};
