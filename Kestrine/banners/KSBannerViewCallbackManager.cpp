/*
 * Each stage method returns if its flag is set, has the stage before it sent, sets its own flag
 * and then calls the source if it answers that stage. A request for a late stage thus runs back to
 * the first unsent one and delivers forward from there.
 */
#include "banners/KSBannerViewCallbackManager.h"

#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerView.h"

KSBannerViewCallbackManager::KSBannerViewCallbackManager(std::shared_ptr<KSUIBannerView> view)
    : _view(std::move(view)) {
    if (_view) {
        if (const auto context = _view->bannerContext()) {
            _source = context->source();
        }
    }
}

KSBannerViewCallbackManager::~KSBannerViewCallbackManager() {
    // A manager that sent nothing stays silent. If will-dismiss was already sent, its reason is
    // reported instead of this 0.
    if (hasSentAnyCallbacks()) {
        noteDidDismissWithReason(0);
    }
}

void KSBannerViewCallbackManager::noteWillAppear() {
    if (_sentWillAppear) {
        return;
    }
    _sentWillAppear = true;
    if (_source && _source->respondsToBannerViewWillAppear()) {
        _source->bannerViewWillAppear(_view);
    }
}

void KSBannerViewCallbackManager::noteDidAppear() {
    if (_sentDidAppear) {
        return;
    }
    noteWillAppear();
    _sentDidAppear = true;
    if (_source && _source->respondsToBannerViewDidAppear()) {
        _source->bannerViewDidAppear(_view);
    }
}

void KSBannerViewCallbackManager::noteWillDismissWithReason(std::int32_t reason) {
    if (_sentWillDismiss) {
        return;
    }
    // The first reason wins, as later calls return above: will-dismiss with 1 followed by
    // did-dismiss with 2 reports 1 both times.
    _dismissReason = reason;
    noteDidAppear();
    // The flag is set before the source is called, so a source that calls back in here is not told
    // twice.
    _sentWillDismiss = true;
    if (_source && _source->respondsToBannerViewWillDismissForReason()) {
        _source->bannerViewWillDismissForReason(_view, _dismissReason);
    }
}

void KSBannerViewCallbackManager::noteDidDismissWithReason(std::int32_t reason) {
    if (_sentDidDismiss) {
        return;
    }
    noteWillDismissWithReason(reason);
    _sentDidDismiss = true;
    if (_source && _source->respondsToBannerViewDidDismissForReason()) {
        _source->bannerViewDidDismissForReason(_view, _dismissReason);
    }
}

void KSBannerViewCallbackManager::matchPreviousCallbacks(const KSBannerViewCallbackManager& other) {
    // The latest stage is tested first because it implies the earlier ones. A manager already
    // further on than the other is left unchanged.
    if (other._sentDidDismiss) {
        noteDidDismissWithReason(other._dismissReason);
    } else if (other._sentWillDismiss) {
        noteWillDismissWithReason(other._dismissReason);
    } else if (other._sentDidAppear) {
        noteDidAppear();
    } else if (other._sentWillAppear) {
        noteWillAppear();
    }
}
