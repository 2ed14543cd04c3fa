#pragma once

#include "statusbar/KSStatusBarStateProvider.h"

#include <memory>

// The in-process state of the older lock screen's fake time bar: the
// aggregator's record as it comes, so the bar keeps its time while the
// shell's own provider cloaks the real bar's. Main thread only.
class KSLockScreenFakeStatusBarStateProvider final : public KSStatusBarStateProvider {
public:
    // Joins the aggregator, which replays its record at once.
    static std::shared_ptr<KSLockScreenFakeStatusBarStateProvider> provider() {
        auto provider = std::make_shared<KSLockScreenFakeStatusBarStateProvider>();
        provider->startObservingAggregator();
        return provider;
    }
};
