/*
 * Turns at most 64 captured frames into text, one to a line, and gives an empty string when the
 * symbol lookup fails.
 */
#include "foundation/CallStack.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

std::string CallStackSymbols() {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string text;
    // Frame 0 is this function itself.
    for (int i = 1; symbols && i < count; ++i) {
        text += symbols.get()[i];
        text += '\n';
    }
    return text;
}
