#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <optional>
#include <string>

enum class TKViewControllerAppearState;

// "Possible", "Began", "Changed", "Ended", "Cancelled", "Failed"; nothing for any other value.
std::optional<std::string> KSGestureRecognizerStateDescription(TKGestureRecognizerState state);

// "Disappeared", "Appearing", "Appeared", "Disappearing"; "[Invalid]" for any other value.
std::string KSAppearStateDescription(TKViewControllerAppearState state);
