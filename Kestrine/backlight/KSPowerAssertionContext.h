#pragma once

#include "foundation/Object.h"

#include <functional>
#include <optional>
#include <string>

// (process name, assertion name (none when it has none), description).
using KSPowerAssertionCollectionFunction = std::function<void(
    const std::string& processName, const std::optional<std::string>& assertionName, const std::string& description)>;

// What a walk through every process's power assertions carries: the
// caller's collection function and the name of the process being walked.
class KSPowerAssertionContext final : public Object {
public:
    const std::string& processName() const { return _processName; }
    void setProcessName(std::string processName) { _processName = std::move(processName); }
    const KSPowerAssertionCollectionFunction& collectionFn() const { return _collectionFn; }
    void setCollectionFn(KSPowerAssertionCollectionFunction collectionFn) { _collectionFn = std::move(collectionFn); }

private:
    std::string _processName;
    KSPowerAssertionCollectionFunction _collectionFn;
};

// Calls `collectionFn` once for each power assertion that any process holds
// now, process by process, in each one's order, with a description such as
// "PreventUserIdleDisplaySleep == 255, held for 0:01:05". A process that can
// no longer be looked up is left out. Nothing happens without a function.
void KSPowerAssertionsCollect(const KSPowerAssertionCollectionFunction& collectionFn);
