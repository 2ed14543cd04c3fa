/*
 * Gives each thread its own stack of drawing contexts, so code on one thread does not see what
 * another has pushed. An entry holds a shared reference to its context and a flag telling whether
 * the context was made here as a bitmap. The image calls test that flag on the top entry before
 * they read or pop it, so they are refused while a plainly pushed context lies on top.
 */
#include "graphics/TKGraphicsContextStack.h"

#include "foundation/Logger.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"

#include <cmath>
#include <vector>

namespace {

Logger& stackLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Context");
    return logger;
}

struct StackEntry {
    std::shared_ptr<TKGraphicsContext> context;
    bool isImageContext;
};

// Created on a thread's first use; the references still on it are released when the thread ends.
std::vector<StackEntry>& contextStack() {
    thread_local std::vector<StackEntry> stack;
    return stack;
}

bool currentIsImageContext() {
    return !contextStack().empty() && contextStack().back().isImageContext;
}

} // namespace

void TKGraphicsPushContext(std::shared_ptr<TKGraphicsContext> context) {
    if (!context) {
        stackLog().error("TKGraphicsPushContext: no context");
        return;
    }
    contextStack().push_back({std::move(context), false});
}

void TKGraphicsPopContext() {
    if (contextStack().empty()) {
        stackLog().error("TKGraphicsPopContext: no context to pop");
        return;
    }
    contextStack().pop_back();
}

std::shared_ptr<TKGraphicsContext> TKGraphicsGetCurrentContext() {
    return contextStack().empty() ? nullptr : contextStack().back().context;
}

void TKGraphicsBeginImageContextWithOptions(const Size& size, bool opaque, double scale) {
    // Infinity and NaN become 1 as well; infinity would pass the test for greater than 0 alone.
    const double pixelsPerPoint = std::isfinite(scale) && scale > 0 ? scale : 1;
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        size, pixelsPerPoint, TKBitmapColorModel::RGB, opaque);
    if (!context) {
        stackLog().error("TKGraphicsBeginImageContextWithOptions: invalid size %s", size.description());
        return;
    }
    contextStack().push_back({std::move(context), true});
}

std::shared_ptr<TKImage> TKGraphicsGetImageFromCurrentImageContext() {
    if (!currentIsImageContext()) {
        stackLog().error(
            "TKGraphicsGetImageFromCurrentImageContext: the current context is no image context");
        return nullptr;
    }
    return contextStack().back().context->makeImage();
}

void TKGraphicsEndImageContext() {
    if (!currentIsImageContext()) {
        stackLog().error("TKGraphicsEndImageContext: the current context is no image context");
        return;
    }
    contextStack().pop_back();
}
