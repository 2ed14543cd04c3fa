#pragma once

#include "graphics/Geometry.h"

class TKScrollView;

// The part of a notification list's content that can show, in its scroll
// view's coordinates: the scroll view's bounds and, where the scroll view does
// not clip its content, as much of its window around them as the clipping
// views above it let through. A list has cells for the rows there only.
Rect NCNotificationListSightOfScrollView(const TKScrollView& scrollView);
