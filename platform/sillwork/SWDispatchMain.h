#pragma once

#include <functional>

// Runs `block` on the main thread: at once when the caller is already there,
// otherwise on a later turn of the main queue.
void SWDispatchMain(std::function<void()> block);
