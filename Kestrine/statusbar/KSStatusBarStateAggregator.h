#pragma once

#include "foundation/Object.h"

#include <memory>

class KSQuietModeStateAggregator;

// Gathers the status bar's item states from the shell's providers. Changes
// made inside a coalescing block reach the status bar together when the
// outermost block ends. A registry singleton; main thread only.
class KSStatusBarStateAggregator final : public Object {
public:
    static std::shared_ptr<KSStatusBarStateAggregator> sharedInstance();
    static std::shared_ptr<KSStatusBarStateAggregator> sharedInstanceIfExists();

    KSStatusBarStateAggregator() = default;

    // Blocks nest; ending a block that was never begun is logged and ignored.
    void beginCoalescentBlock();
    void endCoalescentBlock();
    bool isCoalescing() const { return _coalescentBlockDepth > 0; }

    // Kept for the quiet-mode status item.
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

private:
    int _coalescentBlockDepth = 0;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
};
