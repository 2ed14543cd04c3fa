#pragma once

#include "workspace/KSSearchWorkspaceProvider.h"

// Search and the today view, as the main workspace asks of them.
class KSSearchEtceteraWorkspaceProvider final : public KSSearchWorkspaceProvider {
public:
    bool isSearchVisible() const override;
    bool isTodayViewVisible() const override;
    std::uint64_t currentStyle() const override;
};
