/*
 * Brackets a change of the current car controller with two calls; both have empty bodies, so an
 * observer overrides what it needs.
 */
#pragma once

#include <memory>

class KSCorvidScreenManager;

// Told when the car screen controller changes.
class KSCorvidScreenManagerObserver {
public:
    virtual ~KSCorvidScreenManagerObserver() = default;

    virtual void
    corvidScreenManagerWillChangeCurrentController(const std::shared_ptr<KSCorvidScreenManager>&) {}
    virtual void
    corvidScreenManagerDidChangeCurrentController(const std::shared_ptr<KSCorvidScreenManager>&) {}
};
