/*
 * Answers the workspace's questions about search by passing each one to a free function of the
 * isolated view controller's header, keeping no state.
 */
#include "search/KSSearchEtceteraWorkspaceProvider.h"

#include "search/KSSearchEtceteraIsolatedViewController.h"

bool KSSearchEtceteraWorkspaceProvider::isSearchVisible() const {
    return KSSearchEtceteraIsSearchVisible();
}

bool KSSearchEtceteraWorkspaceProvider::isTodayViewVisible() const {
    return KSSearchEtceteraIsTodayViewVisible();
}

std::uint64_t KSSearchEtceteraWorkspaceProvider::currentStyle() const {
    return KSSearchEtceteraCurrentStyle();
}
