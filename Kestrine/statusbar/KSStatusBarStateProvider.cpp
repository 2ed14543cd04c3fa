/*
 * Collects changes while a nesting counter is above zero and, when the outermost block closes,
 * posts one composed record if something relevant changed. The aggregator's start and finish calls
 * open and close such a block; the visits in between only mark items. Observers are called with a
 * posting flag up, and opening or closing a block during that time trips an assertion, so an
 * observer must not call back into the batch or update methods.
 */
#include "statusbar/KSStatusBarStateProvider.h"

#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

#include <cstring>
#include <string>
#include <utility>

// Looks the aggregator up without asking for one to be made, and passes the raw pointer because
// shared ownership has already ended in a destructor.
KSStatusBarStateProvider::~KSStatusBarStateProvider() {
    if (_observingAggregator) {
        if (const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregatorIfExists()) {
            aggregator->removePostingObserver(this);
        }
    }
}

void KSStatusBarStateProvider::startObservingAggregator() {
    KS_ASSERT_MAIN_THREAD();
    _observingAggregator = true;
    KSShellServices::current().statusBar().statusBarStateAggregator()->addPostingObserver(
        sharedFromThis<KSStatusBarStateProvider>());
}

void KSStatusBarStateProvider::addStatusBarStateObserver(const std::shared_ptr<KSStatusBarStateObserver>& observer) {
    if (observer) {
        _stateObservers.add(observer);
    }
}

void KSStatusBarStateProvider::removeStatusBarStateObserver(const KSStatusBarStateObserver* observer) {
    _stateObservers.remove(observer);
}

TKStatusBarData KSStatusBarStateProvider::statusBarData() const {
    // The subclass hook edits this copy, so the stored aggregator record stays as received and can
    // be composed again.
    TKStatusBarData data = _aggregatorData;
    _composePostDataFromAggregatorData(data);
    return data;
}

void KSStatusBarStateProvider::_assertNotPosting(const char* function) const {
    KS_ASSERT(!_posting, std::string("calls to ") + function + " are not allowed from within a post");
}

void KSStatusBarStateProvider::beginCoalescentBlock() {
    _assertNotPosting(__func__);
    ++_coalescentBlockDepth;
}

void KSStatusBarStateProvider::endCoalescentBlock() {
    _assertNotPosting(__func__);
    KS_ASSERT(_coalescentBlockDepth > 0, std::string("unbalanced call to ") + __func__);
    // Only the outermost close posts: an updateStatusBarItem inside an aggregator batch takes the
    // depth from 1 to 2 and back to 1, leaving its mark for the end of the batch.
    if (--_coalescentBlockDepth > 0) {
        return;
    }
    _posting = true;
    TKStatusBarData data = statusBarData();
    std::uint32_t actions = _aggregatorActions;
    _composePostActionsFromAggregatorActions(actions);
    // Actions or non-item data force a post without a comparison; item marks also need the record
    // to differ from the last one.
    bool post = actions != 0 || _nonItemDataNeedsPost;
    if (!post && _anyItemNeedsPost && std::memcmp(&data, &_lastPost, sizeof data) != 0) {
        for (int item = 0; item < TKStatusBarData::kItemCount && !post; ++item) {
            // A marked item counts if it is enabled now or was in the last post, so a
            // disappearance is posted but a change to an item hidden both times is not.
            post = _itemNeedsPost[static_cast<std::size_t>(item)] &&
                   (data.itemIsEnabled[item] != 0 || _lastPost.itemIsEnabled[item] != 0);
        }
    }
    if (post) {
        _lastPost = data;
        _stateObservers.enumerate([&](KSStatusBarStateObserver& observer) {
            observer.statusBarStateProviderDidPostStatusBarDataWithActions(*this, _lastPost, actions);
        });
    }
    // Cleared even when nothing was posted, so that this batch's marks cannot cause a post in the
    // next.
    _aggregatorActions = 0;
    _itemNeedsPost.fill(false);
    _anyItemNeedsPost = false;
    _nonItemDataNeedsPost = false;
    for (const long style : std::exchange(_stylesWithDetailUpdates, {})) {
        _stateObservers.enumerate([&](KSStatusBarStateObserver& observer) {
            observer.statusBarStateProviderDidChangeDoubleHeightStatusStringForStyle(*this, style);
        });
    }
    _posting = false;
}

void KSStatusBarStateProvider::_markItemNeedsPost(int item) {
    if (item >= 0 && item < TKStatusBarData::kItemCount) {
        _itemNeedsPost[static_cast<std::size_t>(item)] = true;
        _anyItemNeedsPost = true;
    }
}

void KSStatusBarStateProvider::updateStatusBarItem(int item) {
    beginCoalescentBlock();
    // Passing false means that the base hook, which echoes the flag, marks nothing; a subclass
    // override has to decide.
    if (_shouldPostForVisitedItemWithUpdatesToAggregatorData(item, false, _aggregatorData)) {
        _markItemNeedsPost(item);
    }
    endCoalescentBlock();
}

void KSStatusBarStateProvider::_didChangeDoubleHeightStatusStringForStyle(long style) {
    beginCoalescentBlock();
    _stylesWithDetailUpdates.push_back(style);
    endCoalescentBlock();
}

void KSStatusBarStateProvider::statusBarStateAggregatorDidStartPost(KSStatusBarStateAggregator&) {
    beginCoalescentBlock();
}

void KSStatusBarStateProvider::statusBarStateAggregatorDidVisitItemWithUpdatesToData(KSStatusBarStateAggregator&,
                                                                                     int item, bool updates,
                                                                                     const TKStatusBarData& data) {
    if (_shouldPostForVisitedItemWithUpdatesToAggregatorData(item, updates, data)) {
        _markItemNeedsPost(item);
    }
}

void KSStatusBarStateProvider::statusBarStateAggregatorDidUpdateNonItemData(KSStatusBarStateAggregator&,
                                                                            const TKStatusBarData& data) {
    if (_shouldPostForUpdatesToNonItemData(data)) {
        _nonItemDataNeedsPost = true;
    }
}

void KSStatusBarStateProvider::statusBarStateAggregatorDidFinishPostWithDataActions(KSStatusBarStateAggregator&,
                                                                                    const TKStatusBarData& data,
                                                                                    std::uint32_t actions) {
    // Stored before the block closes, since closing composes the post from these two fields.
    _aggregatorData = data;
    _aggregatorActions = actions;
    endCoalescentBlock();
}
