#include "base/KSCancelableBlockOperation.h"

#include <stdexcept>
#include <utility>

void KSCancelableBlockOperation::addBlock(std::function<void()> block) {
    const std::lock_guard guard(_lock);
    if (_executing || _finished) {
        throw std::invalid_argument("Block added after operation started or finished.");
    }
    _blocks.push_back(std::move(block));
}

void KSCancelableBlockOperation::start() {
    {
        const std::lock_guard guard(_lock);
        if (_executing || _finished) {
            return;
        }
        _executing = true;
    }
    _main();
    _executing = false;
    _finished = true;
}

void KSCancelableBlockOperation::_main() {
    if (_cancelled) {
        return;
    }
    for (const auto& block : _blocks) {
        if (block) {
            block();
        }
        if (_cancelled) {
            return;
        }
    }
}
