#pragma once

#include "graphics/Geometry.h"

#include <memory>

class TKGestureRecognizer;
class TKTouch;
class TKView;

// Where `touch` of a system gesture lies in `view` (nullptr: the touch's
// window), in the coordinates system gestures are measured in.
Point KSSystemGestureLocationForTouch(const TKGestureRecognizer& recognizer, const TKTouch& touch,
                                      const std::shared_ptr<TKView>& view);
