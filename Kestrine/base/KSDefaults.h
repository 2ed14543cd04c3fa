#pragma once

#include "base/KSExternalDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <memory>

// The one entry to every preference the shell reads or writes: its own
// domain's groups and the domains other components own. Each object is made
// on first use, once even when first asked from several threads, and kept.
class KSDefaults final {
public:
    KSDefaults() = delete;

    static std::shared_ptr<KSLocalDefaults> localDefaults();
    static std::shared_ptr<KSExternalDefaults> externalDefaults();
};
