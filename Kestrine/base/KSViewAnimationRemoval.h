#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKView;

// Stops the running animations of `view`'s layer under any of `keys`. When at
// least one was running, `update` (may be empty) hears the removed keys, to
// put the view where the animations had brought it.
void ks_removeAnimationsForKeysUpdate(
    const std::shared_ptr<TKView>& view, const std::vector<std::string>& keys,
    const std::function<void(const std::vector<std::string>& removed)>& update);
