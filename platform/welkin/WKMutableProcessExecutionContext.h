#pragma once

#include "welkin/WKProcessExecutionContext.h"

// An execution context that its maker fills in before handing it to the
// process manager, which keeps an immutable copy.
class WKMutableProcessExecutionContext : public WKProcessExecutionContext {
public:
    WKMutableProcessExecutionContext() = default;
    explicit WKMutableProcessExecutionContext(const WKProcessExecutionContext& other)
        : WKProcessExecutionContext(other) {}

    using WKProcessExecutionContext::setArguments;
    using WKProcessExecutionContext::setCheckForLeaks;
    using WKProcessExecutionContext::setDisableASLR;
    using WKProcessExecutionContext::setEnvironment;
    using WKProcessExecutionContext::setLaunchIntent;
    using WKProcessExecutionContext::setStandardErrorPath;
    using WKProcessExecutionContext::setStandardOutputPath;
    using WKProcessExecutionContext::setWaitForDebugger;
    using WKProcessExecutionContext::setWatchdogScaleFactor;
};
