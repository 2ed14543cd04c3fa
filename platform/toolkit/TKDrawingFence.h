#pragma once

#include "foundation/Object.h"

#include <memory>

// Joins the drawing of the windows to a transition's drawing fence: the
// pending layer changes are committed now, so that they reach the screen in
// the same frame as the change the fence belongs to. Without a fence there is
// nothing to wait for and nothing happens. Main thread.
void TKWindowSynchronizeDrawingWithFence(const std::shared_ptr<Object>& fence);
