#pragma once

#include <functional>

// The platform's emergency-call service, as the lock button uses it. When its
// library is missing the loader logs it, the device answers that it does not
// support emergency calls from the button, and a request does nothing.

bool KSDeviceSupportsSOS();
// Starts an emergency call attempt on a global queue; `completion` runs, on
// whatever thread, when the attempt ends.
void KSTriggerSOSWithCompletion(std::function<void()> completion);
