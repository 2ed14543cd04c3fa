#pragma once

#include "toolkit/TKScrollView.h"

#include <memory>

class KSLockScreenNotificationCell;

// The two-page scroll view a lock-screen row rests on: the row's content on
// one page, an empty page beside it that a swipe uncovers.
class KSLockScreenNotificationScrollView final : public TKScrollView {
public:
    // How far past the row's width the swipe page reaches.
    static constexpr double scrollThresholdForPasscodeScroll() { return 150; }

    // Set only while the cell has an action context; held weakly.
    std::shared_ptr<KSLockScreenNotificationCell> associatedCell() const { return _associatedCell.lock(); }
    void setAssociatedCell(const std::shared_ptr<KSLockScreenNotificationCell>& cell) {
        _associatedCell = cell;
    }

private:
    std::weak_ptr<KSLockScreenNotificationCell> _associatedCell;
};
