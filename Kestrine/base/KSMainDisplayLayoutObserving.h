#pragma once

#include <functional>
#include <memory>

class Object;
class WKDisplayLayout;

// Calls `handler` with the main display's layout each time one is published,
// for as long as `observer` lives; main thread. Stop with the notification
// centre's removeObserver(observer).
void KSObserveMainDisplayLayouts(const std::weak_ptr<Object>& observer,
                                 std::function<void(const WKDisplayLayout& layout)> handler);
