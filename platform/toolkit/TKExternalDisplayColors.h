#pragma once

#include <memory>

class TKColor;

// The teal that marks the focused item on a screen driven by a knob or a
// touch pad (a car display): the fill behind a focused label.
std::shared_ptr<const TKColor> TKExternalDisplayTealColor();
