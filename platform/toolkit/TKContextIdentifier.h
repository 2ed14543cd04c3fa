#pragma once

#include <cstdint>

// A new render context identifier, unique in the process among windows and
// every other drawing context (such as a scene's layers). 0 means "no context"
// and is never given. Safe from any thread.
std::uint32_t TKMakeContextIdentifier();
