#pragma once

#include "toolkit/TKLayoutGuide.h"

// Marks its frame of the owning view as a focus container: the items of the
// view that lie in it (by their centres). When the owning view is a
// TKFocusContainerOwner that does not let the focus leave by a heading, a
// movement that way from an item in the container stays among the
// container's items and the focus guides the view holds. Main thread only.
class TKFocusContainerGuide final : public TKLayoutGuide {};
