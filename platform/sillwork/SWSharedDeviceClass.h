#pragma once

#include <cstdint>

// The shared platform's device class, answered without a lock, for code that
// asks at every layout. It follows the shared instance's setDeviceClass and
// falls back to the default when the shared instances are dropped; before the
// shared instance exists it is the default, which is what a new one answers.
std::int64_t SWSharedDeviceClass();
