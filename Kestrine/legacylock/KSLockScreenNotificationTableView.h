#pragma once

#include "toolkit/TKTableView.h"

// The lock-screen list's table: at full graphics quality its separators
// always overlay the backdrop.
class KSLockScreenNotificationTableView final : public TKTableView {
public:
    using TKTableView::TKTableView;

    std::int64_t _separatorBackdropOverlayBlendMode() const override;
    void _setSeparatorBackdropOverlayBlendMode(std::int64_t mode) override;
};
