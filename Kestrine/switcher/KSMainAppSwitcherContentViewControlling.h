#pragma once

#include "scenes/KSLayoutRole.h"
#include "switcher/KSDeckSwitcherLayout.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSAppSwitcherPageView;
class KSAppView;
class KSAppViewHostRequester;
class KSBestAppSuggestion;
class KSDisplayItem;
class KSLayoutContext;
class KSMainAppSwitcherContentViewControlling;
class KSMainDisplayLayoutState;
class KSWorkspaceTransitionRequest;
class TKViewController;

// Why a card leaves the deck.
enum class KSAppSwitcherRemovalReason : std::int64_t {
    // What the card stood for (a service, a remote alert) went away.
    Gone = 0,
    // The user swiped the card away.
    Deleted = 1,
    // The deck took it out of its own list to shorten a dismissal scroll.
    ShortenedDismissal = 2,
};

// What the card UI tells the main switcher.
class KSMainAppSwitcherContentViewControllerDelegate {
public:
    virtual ~KSMainAppSwitcherContentViewControllerDelegate() = default;
    virtual void switcherContentControllerSelectedItem(KSMainAppSwitcherContentViewControlling& controller,
                                                       const std::shared_ptr<const KSDisplayItem>& item) = 0;
    virtual void switcherContentControllerDeletedItem(KSMainAppSwitcherContentViewControlling& controller,
                                                      const std::shared_ptr<const KSDisplayItem>& item) = 0;
    virtual bool switcherContentControllerCanDeleteItem(KSMainAppSwitcherContentViewControlling& controller,
                                                        const std::shared_ptr<const KSDisplayItem>& item) = 0;
    // The user brought the suggested application up.
    virtual void switcherContentControllerActivatedBestAppSuggestion(
        KSMainAppSwitcherContentViewControlling& controller,
        const std::shared_ptr<const KSBestAppSuggestion>& suggestion) = 0;
};

// The card UI the main switcher hosts while it shows: it draws the display
// items and animates the switcher's presentation and dismissal.
class KSMainAppSwitcherContentViewControlling {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    // Whether the change finished, the item inserted and the item removed.
    using MutationCompletion = std::function<void(bool finished, const Item& inserted, const Item& removed)>;

    virtual ~KSMainAppSwitcherContentViewControlling() = default;

    // Whether two lists hold equal items in the same order.
    static bool displayItemListsEqual(const std::vector<Item>& first, const std::vector<Item>& second);
    // A hidden app view of the application of an "App" item, in the role and
    // context, hosted for `requester`, so that its scene stays hosted while
    // the switcher covers it; none for another item or an unknown application.
    static std::shared_ptr<KSAppView> hiddenAppViewForDisplayItem(const Item& item, KSLayoutRole role,
                                                                  const KSLayoutContext& context,
                                                                  const KSAppViewHostRequester* requester);

    // The controller as a view controller, to be contained.
    virtual std::shared_ptr<TKViewController> viewController() = 0;

    virtual void invalidate() = 0;
    virtual bool hasInteractiveContentAtBottomOfScreen() const = 0;
    virtual void startInteractiveTransition(bool interactive, bool presenting,
                                            const std::shared_ptr<KSWorkspaceTransitionRequest>& request) = 0;
    virtual void endInteractionWithCommitment(bool commit) = 0;
    virtual void setTransitionParameters(const KSSwitcherTransitionParameters& parameters) = 0;
    virtual Item nextDisplayItem() const = 0;
    virtual void endTransitionWithSuccess(bool success, std::function<void(bool)> completion) = 0;
    virtual void
    animatePresentationForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                            std::function<void()> completion) = 0;
    virtual void animateDismissalToDisplayItem(const Item& item,
                                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                               std::function<void()> completion) = 0;
    virtual void insertDisplayItem(const Item& item, std::size_t index, MutationCompletion completion) = 0;
    virtual void removeDisplayItem(const Item& item, KSAppSwitcherRemovalReason reason,
                                   MutationCompletion completion) = 0;
    virtual void replaceDisplayItem(const Item& item, const Item& replacement,
                                    MutationCompletion completion) = 0;
    virtual void suppressBackgroundForReason(const std::string& reason) = 0;
    virtual void stopSuppressingBackgroundForReason(const std::string& reason) = 0;

    virtual void setReturnToDisplayItem(Item item) = 0;
    virtual void setReturnToSideDisplayItem(Item item) = 0;
    virtual void setInitialDisplayItem(Item item) = 0;
    virtual void setInitialLayoutState(std::shared_ptr<KSMainDisplayLayoutState> state) = 0;
    virtual const std::vector<Item>& displayItems() const = 0;
    virtual void setDisplayItems(std::vector<Item> items) = 0;
    virtual void
    setDelegate(const std::shared_ptr<KSMainAppSwitcherContentViewControllerDelegate>& delegate) = 0;
    virtual std::shared_ptr<const KSBestAppSuggestion> bestAppSuggestion() const = 0;
    virtual void setBestAppSuggestion(std::shared_ptr<const KSBestAppSuggestion> suggestion) = 0;

    // The card of the item, or none.
    virtual std::shared_ptr<KSAppSwitcherPageView> pageForDisplayItem(const Item& item) = 0;
};
