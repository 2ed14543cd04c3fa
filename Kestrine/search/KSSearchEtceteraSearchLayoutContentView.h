#pragma once

#include "search/KSSearchEtceteraLayoutContentView.h"

#include <memory>

// Holds the search child's view, filling the content view.
class KSSearchEtceteraSearchLayoutContentView final : public KSSearchEtceteraLayoutContentView {
public:
    using KSSearchEtceteraLayoutContentView::KSSearchEtceteraLayoutContentView;

    const std::shared_ptr<TKView>& searchView() const { return _searchView; }
    // The old view leaves its superview; the new one is added.
    void setSearchView(const std::shared_ptr<TKView>& searchView);

    void layoutSubviews() override;

private:
    std::shared_ptr<TKView> _searchView;
};
