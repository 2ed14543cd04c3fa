#pragma once

#include "switcher/KSAppSwitcherPageContentView.h"

#include <memory>

class KSDisplayItem;

// Plain opaque white: what a side-switcher card shows in place of an
// application's content until the application is hosted, and, faint, what
// lies behind it.
class KSSideSwitcherWhiteView final : public KSAppSwitcherPageContentView {
public:
    KSSideSwitcherWhiteView(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem);
    explicit KSSideSwitcherWhiteView(const Rect& frame) : KSSideSwitcherWhiteView(frame, nullptr) {}

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }

    void invalidate() override {}
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;

private:
    const std::shared_ptr<const KSDisplayItem> _displayItem;
};
