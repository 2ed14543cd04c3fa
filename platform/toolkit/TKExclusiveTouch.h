#pragma once

class TKView;

// Whether a view takes its touches alone: while a touch of it is down no
// other view of its window gets a new touch, and it gets no new touch while
// a touch of another view of its window is down. A touch refused so touches
// no view. Views share their window's touches unless set. Main thread only.
void TKViewSetExclusiveTouch(TKView& view, bool exclusive);
bool TKViewIsExclusiveTouch(const TKView& view);
