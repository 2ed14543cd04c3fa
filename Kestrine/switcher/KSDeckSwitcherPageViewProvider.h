#pragma once

#include "scenes/KSAppView.h"
#include "switcher/KSAppSwitcherPageView.h"
#include "switcher/KSSwitcherAppViewWrapperPageContentView.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSAppSwitcherRemoteAlertCellView;
class KSRemoteAlertAdapter;
class DispatchQueue;
class KSAppSwitcherPageServiceRemoteViewController;
class KSAppSwitcherService;
class KSAppSwitcherServiceCellView;
class KSAppSwitcherSnapshotView;
class KSDeckSwitcherPageView;
class KSDisplayItem;
class KSLayoutState;
class KSMainDisplayLayoutState;
class TKViewController;

// What the provider asks of the deck.
class KSDeckSwitcherPageViewProviderDelegate {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    virtual ~KSDeckSwitcherPageViewProviderDelegate() = default;
    virtual TKInterfaceOrientation orientationForPageViewFromProvider() = 0;
    virtual Item initialDisplayItemForPageViewFromProvider() = 0;
    // The card an interactive transition goes to next: the one card shown at full size.
    virtual Item nextDisplayItemForInteractiveTransitionForPageViewFromProvider() = 0;
    virtual std::shared_ptr<KSMainDisplayLayoutState> initialLayoutStateForPageViewFromProvider() = 0;
    virtual Size sizeForDisplayItemFromProvider(const Item& item) = 0;
    virtual Size contentSizeForDisplayItemFromProvider(const Item& item) = 0;
    // The view controller that adopts the switcher services' remote views.
    virtual std::shared_ptr<TKViewController> containerViewControllerForPageViewFromProvider() = 0;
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
                                             public KSSwitcherAppViewWrapperPageContentViewDelegate,
                                             public KSAppViewHostRequester {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    static constexpr const char* kHostRequesterIdentifier = "KSDeckSwitcherRequester";

    explicit KSDeckSwitcherPageViewProvider(
        const std::shared_ptr<KSDeckSwitcherPageViewProviderDelegate>& delegate);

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
    const std::map<std::string, std::shared_ptr<KSAppSwitcherPageServiceRemoteViewController>>&
    switcherServiceViewControllers() const {
        return _switcherServiceViewControllers;
    }

    // KSAppSwitcherPageViewDelegate: the content fills the page, untransformed.
    std::int64_t resizingPolicyForPageView(const KSAppSwitcherPageView&) override { return 1; }
    AffineTransform contentViewTransformForPageView(const KSAppSwitcherPageView&) override {
        return AffineTransform::identity();
    }
    // KSSwitcherAppViewWrapperPageContentViewDelegate: the content size the deck gives the item.
    Size sizeForAppViewRepresenting(const KSAppView& appView, const Item& displayItem) override;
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
                                                                           bool preferringDownscaledSnapshot,
                                                                           bool synchronously);
    // Every card but the next one of an interactive transition shows the smaller copy.
    bool _prefersDownscaledSnapshotForDisplayItem(const Item& item) const;
    void _purgeContentsForKey(const std::string& key);
    // The service's card: its remote view once connected, empty until then.
    std::shared_ptr<KSAppSwitcherServiceCellView> _viewForService(const std::shared_ptr<KSAppSwitcherService>& service,
                                                                  const Item& item);
    // A remote alert's card: the alert's own view when it is not on screen.
    std::shared_ptr<KSAppSwitcherRemoteAlertCellView>
    _viewForRemoteAlertPlaceholderDisplayItem(const std::shared_ptr<KSRemoteAlertAdapter>& alert, bool placeholder,
                                              const Item& item);
    void _installServiceViewController(
        const std::shared_ptr<KSAppSwitcherPageServiceRemoteViewController>& controller,
        const std::shared_ptr<KSAppSwitcherServiceCellView>& cell);

    std::weak_ptr<KSDeckSwitcherPageViewProviderDelegate> _delegate;
    const std::shared_ptr<DispatchQueue> _snapshotQueue;
    KSDeckSwitcherItemRange _lastVisibleRange;
    std::shared_ptr<KSDeckSwitcherPageView> _homeScreenPageView;
    std::map<std::string, std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>> _hostedApps;
    std::map<std::string, std::shared_ptr<KSAppSwitcherSnapshotView>> _appSnapshots;
    // The services' remote views by bundle identifier, kept until their card is purged.
    std::map<std::string, std::shared_ptr<KSAppSwitcherPageServiceRemoteViewController>> _switcherServiceViewControllers;

    friend class KSDeckSwitcherPageViewProviderTestApi;

    // How many snapshot contents this device keeps at once.
    static std::size_t _totalItemsForWhichToKeepAroundSnapshots();
    // Whether the live cards show a live snapshot rather than live content.
    static bool _useSnapshotsWhenPossible();
};
