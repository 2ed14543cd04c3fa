#pragma once

#include "toolkit/TKView.h"

// The hidden place inside a shell window where views kept for reuse wait
// (KSWindow::recycledViewsContainer): views parked here stay in the window's
// tree, so taking one out again costs no move between windows.
class KSRecycledViewsContainer final : public TKView {
public:
    KSRecycledViewsContainer();
};
