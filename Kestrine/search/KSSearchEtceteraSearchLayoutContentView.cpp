/*
 * Hosts one replaceable view: a swap detaches the old one, attaches the new one and requests the
 * layout that stretches it to the bounds. Null leaves the page empty.
 */
#include "search/KSSearchEtceteraSearchLayoutContentView.h"

void KSSearchEtceteraSearchLayoutContentView::setSearchView(const std::shared_ptr<TKView>& searchView) {
    if (_searchView == searchView) {
        return;
    }
    if (_searchView) {
        _searchView->removeFromSuperview();
    }
    _searchView = searchView;
    if (_searchView) {
        addSubview(_searchView);
    }
    setNeedsLayout();
}

void KSSearchEtceteraSearchLayoutContentView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_searchView) {
        _searchView->setFrame(bounds());
    }
}
