#pragma once

#include "icons/KSReusableView.h"

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

// The small dot in front of an icon's label: 1 a recently updated
// application, 2 a beta one; 0 (or any other type) an empty view. Made and
// recycled by the label accessory map; reuse changes nothing in it.
class KSIconLabelAccessoryView : public TKView, public KSReusableView {
public:
    explicit KSIconLabelAccessoryView(std::int64_t labelAccessoryType = 0);
    // A view of the type with its dot, ready to show.
    template <class View> static std::shared_ptr<View> make() {
        auto view = std::make_shared<View>();
        view->_addDotViews();
        return view;
    }

    std::int64_t labelAccessoryType() const { return _labelAccessoryType; }
    void prepareForReuse() override {}

private:
    void _addDotViews();

    const std::int64_t _labelAccessoryType;
};

class KSIconRecentlyUpdatedLabelAccessoryView final : public KSIconLabelAccessoryView {
public:
    KSIconRecentlyUpdatedLabelAccessoryView() : KSIconLabelAccessoryView(1) {}
};

class KSIconBetaLabelAccessoryView final : public KSIconLabelAccessoryView {
public:
    KSIconBetaLabelAccessoryView() : KSIconLabelAccessoryView(2) {}
};
