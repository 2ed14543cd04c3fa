#pragma once

#include <functional>
#include <utility>
#include <vector>

// Work held back until a moment its owner chooses (the end of a slide, say),
// then run once, in the order it came. A block that defers more work while
// the held ones run leaves it for the next run, and a run asked for from
// inside a run does nothing.
class KSDeferredBlocks {
public:
    using Block = std::function<void()>;

    void defer(Block block) { _blocks.push_back(std::move(block)); }
    void run() {
        if (_running) {
            return;
        }
        _running = true;
        const std::vector<Block> blocks = std::exchange(_blocks, {});
        for (const Block& block : blocks) {
            block();
        }
        _running = false;
    }
    void clear() { _blocks.clear(); }

private:
    std::vector<Block> _blocks;
    bool _running = false;
};
