/*
 * Shows the switcher's cards as plain table rows, with a suggested application, when there is one,
 * in section 0. Inserting, removing or replacing a card changes the item list first, then the
 * table if the view is loaded, and then reports through the completion. Taps and deletions go to
 * the delegate and leave the list as it is. Transitions fade the whole view by its alpha; when one
 * ends, the views of the return-to applications are hosted here until invalidation, or until the
 * next hosting replaces them.
 */
#include "switcher/KSMinimumViableSwitcherTableViewController.h"

#include "applications/KSBestAppSuggestion.h"
#include "base/KSLog.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKView.h"

#include <algorithm>

namespace {

using Item = KSMinimumViableSwitcherTableViewController::Item;

// Compares with isEqual rather than by pointer, so another object for the same card is found too.
// A null item gives no index, but the list itself must hold no nulls, since each entry examined is
// dereferenced.
std::optional<std::size_t> indexOfItem(const std::vector<Item>& items, const Item& item) {
    if (!item)
        return std::nullopt;
    const auto found = std::ranges::find_if(items, [&](const Item& other) { return other->isEqual(*item); });
    if (found == items.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - items.begin());
}

// Called after the list has changed, hence the constant true. An insertion passes no removed item,
// a removal no inserted one, and a replacement passes both. The completion runs at once, without
// waiting for the row animations.
void finishMutation(const KSMainAppSwitcherContentViewControlling::MutationCompletion& completion,
                    const Item& inserted, const Item& removed) {
    if (completion)
        completion(true, inserted, removed);
}

} // namespace

void KSMinimumViableSwitcherTableViewController::viewDidLoad() {
    TKTableViewController::viewDidLoad();
    // tableViewCellForRowAtIndexPath dequeues under this same identifier, so the two must stay in
    // step.
    tableView()->registerCellFactoryForReuseIdentifier(
        [](const std::string& identifier) {
            auto cell = TKTableViewCell::make<TKTableViewCell>(TKTableViewCellStyle::Default, identifier);
            cell->setBackgroundColor(TKColor::clearColor());
            return cell;
        },
        kCellReuseIdentifier);
}

void KSMinimumViableSwitcherTableViewController::viewWillAppear(bool animated) {
    TKTableViewController::viewWillAppear(animated);
    // The view starts out transparent so that the presentation has something to fade in from; it
    // stays so until setTransitionParameters raises the alpha.
    view()->setAlpha(0);
}

void KSMinimumViableSwitcherTableViewController::viewDidDisappear(bool animated) {
    TKTableViewController::viewDidDisappear(animated);
    invalidate();
}

// Acts only once, so an explicit call followed by the one from viewDidDisappear is harmless. The
// alpha goes back to 1 because a dismissal leaves it at 0.
void KSMinimumViableSwitcherTableViewController::invalidate() {
    if (_invalidated)
        return;
    _invalidated = true;
    if (isViewLoaded())
        view()->setAlpha(1);
    _unhostSideAppToStopHidingThem();
}

void KSMinimumViableSwitcherTableViewController::setTransitionParameters(
    const KSSwitcherTransitionParameters& parameters) {
    // The switcher's own animations pass 0 and 1 only; a gesture's values in between fade as well.
    view()->setAlpha(std::clamp(parameters.progress, 0.0, 1.0));
}

// The card right after the return-to item. With three cards and the return-to item at index 0 this
// is the card at index 1; at index 2 there is none, as 3 is not below the size. It is also null
// when the return-to item is unset or not in the list.
Item KSMinimumViableSwitcherTableViewController::nextDisplayItem() const {
    const auto index = indexOfItem(_displayItems, _returnToDisplayItem);
    if (!index || *index + 1 >= _displayItems.size())
        return nullptr;
    return _displayItems[*index + 1];
}

void KSMinimumViableSwitcherTableViewController::endTransitionWithSuccess(bool success,
                                                                          std::function<void(bool)> completion) {
    // Hosting happens whether or not the transition succeeded, and before the completion, which
    // therefore finds the application views already in place.
    _hostSideAppToHideThem();
    if (completion)
        completion(success);
}

void KSMinimumViableSwitcherTableViewController::animatePresentationForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, std::function<void()> completion) {
    startInteractiveTransition(false, true, request);
    // The animation blocks hold this strong reference, so the controller outlives the fade even if
    // its owner lets go meanwhile. The controller must therefore be owned by a shared_ptr.
    const auto self = sharedFromThis<KSMinimumViableSwitcherTableViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        TKAnimation::kDefaultDuration, [self] { self->setTransitionParameters({1, 1, 0, 0}); },
        [self, completion = std::move(completion)](bool finished) {
            // An interrupted fade ends the transition as unsuccessful, yet the caller's completion
            // still runs. It is called separately because it takes no success flag.
            self->endTransitionWithSuccess(finished, nullptr);
            if (completion)
                completion();
        });
}

// The fade is the same whichever card is chosen, so the item and the request go unused. The
// completion runs even when the animation did not finish.
void KSMinimumViableSwitcherTableViewController::animateDismissalToDisplayItem(
    const Item&, const std::shared_ptr<KSWorkspaceTransitionRequest>&, std::function<void()> completion) {
    const auto self = sharedFromThis<KSMinimumViableSwitcherTableViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        TKAnimation::kDefaultDuration, [self] { self->view()->setAlpha(0); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void KSMinimumViableSwitcherTableViewController::insertDisplayItem(const Item& item, std::size_t index,
                                                                   MutationCompletion completion) {
    // An index past the end appends: 9 in a list of three cards becomes 3.
    index = std::min(index, _displayItems.size());
    _displayItems.insert(_displayItems.begin() + static_cast<long>(index), item);
    // The list has already changed here, so tableViewNumberOfRowsInSection answers with the new
    // count when the table asks. A view not yet loaded needs no update, as its table will read the
    // list later.
    if (isViewLoaded()) {
        tableView()->insertRowsAtIndexPathsWithRowAnimation({{_displayItemsSection(), static_cast<long>(index)}},
                                                           TKTableViewRowAnimation::Automatic);
    }
    finishMutation(completion, item, nullptr);
}

void KSMinimumViableSwitcherTableViewController::removeDisplayItem(const Item& item, KSAppSwitcherRemovalReason,
                                                                   MutationCompletion completion) {
    // The match is by equality, so the item reported as removed is the caller's object, which may
    // differ from the one the list held.
    const auto index = indexOfItem(_displayItems, item);
    if (!index) {
        KSLogCommon().error("Can't remove display item %@: it is not in the switcher's table",
                            item ? item->description() : std::string("(null)"));
        return;
    }
    _displayItems.erase(_displayItems.begin() + static_cast<long>(*index));
    if (isViewLoaded()) {
        tableView()->deleteRowsAtIndexPathsWithRowAnimation({{_displayItemsSection(), static_cast<long>(*index)}},
                                                           TKTableViewRowAnimation::Automatic);
    }
    finishMutation(completion, nullptr, item);
}

void KSMinimumViableSwitcherTableViewController::replaceDisplayItem(const Item& item, const Item& replacement,
                                                                    MutationCompletion completion) {
    const auto index = indexOfItem(_displayItems, item);
    if (!index || !replacement) {
        KSLogCommon().error("Can't replace display item %@: it is not in the switcher's table",
                            item ? item->description() : std::string("(null)"));
        return;
    }
    _displayItems[*index] = replacement;
    if (isViewLoaded()) {
        const TKIndexPath path{_displayItemsSection(), static_cast<long>(*index)};
        const auto table = tableView();
        // Both row changes go in one update because the list keeps its size. With four cards, the
        // deletion alone would leave three rows while the list still reports four.
        table->beginUpdates();
        table->deleteRowsAtIndexPathsWithRowAnimation({path}, TKTableViewRowAnimation::Automatic);
        table->insertRowsAtIndexPathsWithRowAnimation({path}, TKTableViewRowAnimation::Automatic);
        table->endUpdates();
    }
    finishMutation(completion, replacement, item);
}

void KSMinimumViableSwitcherTableViewController::setDisplayItems(std::vector<Item> items) {
    // An equal list is dropped: the objects already held stay, and the table is spared a reload.
    if (displayItemListsEqual(items, _displayItems))
        return;
    _displayItems = std::move(items);
    if (isViewLoaded())
        tableView()->reloadData();
}

// --- The table

Item KSMinimumViableSwitcherTableViewController::_displayItemAtIndexPath(const TKIndexPath& indexPath) const {
    // Null stands for any path that is not a card's, and callers rely on that to ignore the
    // suggestion row. The check for a negative row must precede the cast below, which would turn
    // -1 into a huge index.
    if (_isSuggestionRow(indexPath) || indexPath.section != _displayItemsSection() || indexPath.row < 0 ||
        indexPath.row >= static_cast<long>(_displayItems.size())) {
        return nullptr;
    }
    return _displayItems[static_cast<std::size_t>(indexPath.row)];
}

long KSMinimumViableSwitcherTableViewController::tableViewNumberOfRowsInSection(TKTableView&, long section) {
    // Tested first, so that a suggestion claims section 0 with its single row before the cards'
    // section is considered.
    if (_bestAppSuggestion && section == 0)
        return 1;
    return section == _displayItemsSection() ? static_cast<long>(_displayItems.size()) : 0;
}

std::shared_ptr<TKTableViewCell>
KSMinimumViableSwitcherTableViewController::tableViewCellForRowAtIndexPath(TKTableView& tableView,
                                                                           const TKIndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifierForIndexPath(kCellReuseIdentifier, indexPath);
    if (!cell)
        return nullptr;
    std::string text;
    if (_isSuggestionRow(indexPath)) {
        text = _bestAppSuggestion->className() + " - " + _bestAppSuggestion->bundleIdentifier();
    } else if (const auto item = _displayItemAtIndexPath(indexPath)) {
        text = item->type() + " - " + item->displayIdentifier();
    }
    // Set even when the text is empty, since a reused cell would otherwise keep the words of its
    // earlier row.
    cell->textLabel()->setText(text);
    return cell;
}

void KSMinimumViableSwitcherTableViewController::tableViewDidSelectRowAtIndexPath(TKTableView& tableView,
                                                                                  const TKIndexPath& indexPath) {
    // Locking keeps the delegate alive through the call. If it is already gone, a tapped card is
    // still logged and its row deselected.
    const auto delegate = _delegate.lock();
    if (_isSuggestionRow(indexPath)) {
        if (delegate)
            delegate->switcherContentControllerActivatedBestAppSuggestion(*this, _bestAppSuggestion);
        return;
    }
    const auto item = _displayItemAtIndexPath(indexPath);
    if (!item)
        return;
    KSLogCommon().log("Tapped: %@", item->description());
    if (delegate)
        delegate->switcherContentControllerSelectedItem(*this, item);
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
}

bool KSMinimumViableSwitcherTableViewController::tableViewCanEditRowAtIndexPath(TKTableView&,
                                                                                const TKIndexPath& indexPath) {
    const auto item = _displayItemAtIndexPath(indexPath);
    const auto delegate = _delegate.lock();
    // The suggestion row yields no item and so can't be deleted; for a card the delegate decides,
    // and without a delegate nothing can be deleted.
    return item && delegate && delegate->switcherContentControllerCanDeleteItem(*this, item);
}

void KSMinimumViableSwitcherTableViewController::tableViewCommitEditingStyleForRowAtIndexPath(
    TKTableView&, TKTableViewCellEditingStyle style, const TKIndexPath& indexPath) {
    if (style != TKTableViewCellEditingStyle::Delete)
        return;
    const auto item = _displayItemAtIndexPath(indexPath);
    // The row is left in place here: it goes when removeDisplayItem is called for the card.
    if (const auto delegate = _delegate.lock(); item && delegate)
        delegate->switcherContentControllerDeletedItem(*this, item);
}

// --- The return-to applications, kept hosted while the table shows

std::shared_ptr<KSAppView>
KSMinimumViableSwitcherTableViewController::_hiddenAppViewForDisplayItem(const Item& item, KSLayoutRole role) {
    // Without a current layout state there is nothing to host the application with, and the state
    // is dereferenced below.
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    if (!layout || !layout->layoutState())
        return nullptr;
    auto appView = hiddenAppViewForDisplayItem(item, role, *layout->layoutState(), this);
    if (appView)
        view()->addSubview(appView);
    return appView;
}

void KSMinimumViableSwitcherTableViewController::_hostSideAppToHideThem() {
    // A dismissal's views replace the presentation's.
    _unhostSideAppToStopHidingThem();
    // Either view may come back null, for instance before the display has a layout state;
    // unhosting skips such a one.
    _temporaryAppView = _hiddenAppViewForDisplayItem(_returnToDisplayItem, KSLayoutRole::Primary);
    _temporarySideAppView = _hiddenAppViewForDisplayItem(_returnToSideDisplayItem, KSLayoutRole::Side);
}

void KSMinimumViableSwitcherTableViewController::_unhostSideAppToStopHidingThem() {
    // Goes through pointers to the two members, so that reset clears the members themselves. A
    // repeated call then finds them null and does nothing, which lets both invalidate and each new
    // hosting call this freely.
    for (auto* appView : {&_temporaryAppView, &_temporarySideAppView}) {
        if (!*appView)
            continue;
        (*appView)->removeFromSuperview();
        (*appView)->invalidate();
        appView->reset();
    }
}
