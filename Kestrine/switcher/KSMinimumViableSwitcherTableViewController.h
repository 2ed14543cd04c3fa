#pragma once

#include "scenes/KSAppView.h"
#include "scenes/KSLayoutRole.h"
#include "switcher/KSMainAppSwitcherContentViewControlling.h"

#include "toolkit/TKTableViewController.h"

#include <memory>
#include <string>
#include <vector>


// The plainest content of the switcher: a table of one text row per display
// item and, while an application is suggested, a first section holding the
// suggestion's row. A tap chooses a row, swiping an item row offers "Kill";
// presenting and dismissing fade the table in and out. Used in place of the
// card deck when the switcher style setting is 1. Main thread only.
class KSMinimumViableSwitcherTableViewController final : public TKTableViewController,
                                                         public KSAppViewHostRequester,
                                                         public KSMainAppSwitcherContentViewControlling {
public:
    static constexpr const char* kCellReuseIdentifier = "Identifier";
    static constexpr const char* kRequesterIdentifier = "MinimumViableSwitcherRequester";
    static constexpr std::int64_t kRequesterPriority = 1;
    static double snapshotScale() { return 0.5; }

    KSMinimumViableSwitcherTableViewController() = default;

    void viewDidLoad() override;
    // Transparent until the presentation fades it in.
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The hidden views that keep the return-to applications hosted, once a transition ended.
    const std::shared_ptr<KSAppView>& temporaryAppView() const { return _temporaryAppView; }
    const std::shared_ptr<KSAppView>& temporarySideAppView() const { return _temporarySideAppView; }
    bool isInvalidated() const { return _invalidated; }

    // KSMainAppSwitcherContentViewControlling
    std::shared_ptr<TKViewController> viewController() override { return sharedFromThis<TKViewController>(); }
    void invalidate() override;
    bool hasInteractiveContentAtBottomOfScreen() const override { return false; }
    void startInteractiveTransition(bool, bool, const std::shared_ptr<KSWorkspaceTransitionRequest>&) override {}
    void endInteractionWithCommitment(bool) override {}
    // The table's alpha is the progress.
    void setTransitionParameters(const KSSwitcherTransitionParameters& parameters) override;
    // The item after the return-to item.
    Item nextDisplayItem() const override;
    void endTransitionWithSuccess(bool success, std::function<void(bool)> completion) override;
    void animatePresentationForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                                 std::function<void()> completion) override;
    void animateDismissalToDisplayItem(const Item& item, const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                       std::function<void()> completion) override;
    void insertDisplayItem(const Item& item, std::size_t index, MutationCompletion completion) override;
    void removeDisplayItem(const Item& item, KSAppSwitcherRemovalReason reason,
                           MutationCompletion completion) override;
    void replaceDisplayItem(const Item& item, const Item& replacement, MutationCompletion completion) override;
    // The table has no background of its own.
    void suppressBackgroundForReason(const std::string&) override {}
    void stopSuppressingBackgroundForReason(const std::string&) override {}
    void setReturnToDisplayItem(Item item) override { _returnToDisplayItem = std::move(item); }
    void setReturnToSideDisplayItem(Item item) override { _returnToSideDisplayItem = std::move(item); }
    void setInitialDisplayItem(Item item) override { _initialDisplayItem = std::move(item); }
    void setInitialLayoutState(std::shared_ptr<KSMainDisplayLayoutState> state) override {
        _initialLayoutState = std::move(state);
    }
    const std::vector<Item>& displayItems() const override { return _displayItems; }
    // An equal list changes nothing; another reloads the table.
    void setDisplayItems(std::vector<Item> items) override;
    void setDelegate(const std::shared_ptr<KSMainAppSwitcherContentViewControllerDelegate>& delegate) override {
        _delegate = delegate;
    }
    std::shared_ptr<const KSBestAppSuggestion> bestAppSuggestion() const override { return _bestAppSuggestion; }
    // Kept as it is: the table shows it at its next reload.
    void setBestAppSuggestion(std::shared_ptr<const KSBestAppSuggestion> suggestion) override {
        _bestAppSuggestion = std::move(suggestion);
    }
    // The table has no cards.
    std::shared_ptr<KSAppSwitcherPageView> pageForDisplayItem(const Item&) override { return nullptr; }

    // KSAppViewHostRequester
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return kRequesterPriority; }

    // The table
    long numberOfSectionsInTableView(TKTableView&) override { return _bestAppSuggestion ? 2 : 1; }
    long tableViewNumberOfRowsInSection(TKTableView& tableView, long section) override;
    std::shared_ptr<TKTableViewCell> tableViewCellForRowAtIndexPath(TKTableView& tableView,
                                                                    const TKIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TKTableView& tableView, const TKIndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(TKTableView& tableView, const TKIndexPath& indexPath) override;
    TKTableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TKTableView&, const TKIndexPath&) override {
        return TKTableViewCellEditingStyle::Delete;
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(TKTableView& tableView, TKTableViewCellEditingStyle style,
                                                      const TKIndexPath& indexPath) override;
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TKTableView&, const TKIndexPath&) override {
        return "Kill";
    }

private:
    bool _isSuggestionRow(const TKIndexPath& indexPath) const {
        return _bestAppSuggestion && indexPath.section == 0;
    }
    long _displayItemsSection() const { return _bestAppSuggestion ? 1 : 0; }
    // The item of an item row; nullptr for the suggestion row or a row out of the list.
    Item _displayItemAtIndexPath(const TKIndexPath& indexPath) const;
    void _hostSideAppToHideThem();
    void _unhostSideAppToStopHidingThem();
    // A hidden app view of the item's application in `role`, or nullptr when the item is not an application.
    std::shared_ptr<KSAppView> _hiddenAppViewForDisplayItem(const Item& item, KSLayoutRole role);

    std::vector<Item> _displayItems;
    std::weak_ptr<KSMainAppSwitcherContentViewControllerDelegate> _delegate;
    std::shared_ptr<KSAppView> _temporaryAppView;
    std::shared_ptr<KSAppView> _temporarySideAppView;
    Item _returnToDisplayItem;
    Item _initialDisplayItem;
    Item _returnToSideDisplayItem;
    std::shared_ptr<KSMainDisplayLayoutState> _initialLayoutState;
    std::shared_ptr<const KSBestAppSuggestion> _bestAppSuggestion;
    bool _invalidated = false;
};
