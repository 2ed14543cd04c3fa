#pragma once

#include <cstdint>

// What the main workspace asks of search: whether search or the today view
// is visible, and in which style. The search area implements it
// (`KSSearchEtceteraWorkspaceProvider`) and the shell hands it to the
// workspace as it makes it. Main thread only.
class KSSearchWorkspaceProvider {
public:
    virtual ~KSSearchWorkspaceProvider() = default;

    virtual bool isSearchVisible() const = 0;
    virtual bool isTodayViewVisible() const = 0;
    // The style search is shown in now.
    virtual std::uint64_t currentStyle() const = 0;
};
