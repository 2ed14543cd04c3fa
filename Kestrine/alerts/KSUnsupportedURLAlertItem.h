#pragma once

#include "alerts/KSDismissOnlyAlertItem.h"

// Tells the user that no application opens a URL (or that the one that would
// is restricted). A new one replaces any still showing.
class KSUnsupportedURLAlertItem final : public KSDismissOnlyAlertItem {
public:
    using KSDismissOnlyAlertItem::KSDismissOnlyAlertItem;
};
