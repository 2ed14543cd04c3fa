#include "scenes/KSMainDisplayInterfaceOrientationAggregator.h"

#include "base/KSShellServices.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "base/KSWindow.h"
#include "base/KSWindowHost.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSInterfaceOrientationHost.h"

#include "rearward/RWSHIDServicesOrientation.h"
#include "sillwork/SWStateCapture.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKWindowList.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

std::string interfaceOrientationEntry(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationName(orientation) + " (" + std::to_string(static_cast<long>(orientation)) + ")";
}

std::string deviceOrientationEntry(RWSDeviceOrientation orientation) {
    return RWSDeviceOrientationName(orientation) + " (" + std::to_string(static_cast<long>(orientation)) + ")";
}

TKInterfaceOrientation applicationOrientation() {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Unknown;
}

} // namespace

std::shared_ptr<KSMainDisplayInterfaceOrientationAggregator>
KSMainDisplayInterfaceOrientationAggregator::aggregator(OrientationLockLookup orientationLockManager) {
    auto aggregator = std::make_shared<KSMainDisplayInterfaceOrientationAggregator>();
    aggregator->_orientationLockManager = std::move(orientationLockManager);
    const std::weak_ptr<KSMainDisplayInterfaceOrientationAggregator> weakAggregator = aggregator;
    aggregator->_stateCaptureHandle = SWLogAddStateCaptureBlockWithTitle(
        "Kestrine - Main Display Interface Orientation Aggregator", [weakAggregator]() -> std::optional<std::string> {
            const auto self = weakAggregator.lock();
            if (!self) return std::nullopt;
            return self->description();
        });
    return aggregator;
}

KSMainDisplayInterfaceOrientationAggregator::~KSMainDisplayInterfaceOrientationAggregator() {
    if (_stateCaptureHandle) _stateCaptureHandle->invalidate();
}

KSMainDisplayInterfaceOrientationAggregator::Sources
KSMainDisplayInterfaceOrientationAggregator::interfaceOrientationSources() const {
    Sources sources;
    if (const auto list = TKWindowList::sharedInstanceIfExists()) {
        for (const auto& window : list->windows()) {
            if (auto source = std::dynamic_pointer_cast<KSWindow>(window)) sources.push_back(std::move(source));
        }
    }
    _sortSources(sources);
    return sources;
}

TKInterfaceOrientation KSMainDisplayInterfaceOrientationAggregator::activeInterfaceOrientation() const {
    Sources sources = interfaceOrientationSources();
    const auto source = _highestSourceAtOrBelowAmongSources(std::numeric_limits<double>::max(), sources);
    return source ? source->activeInterfaceOrientation() : TKInterfaceOrientation::Unknown;
}

void KSMainDisplayInterfaceOrientationAggregator::_sortSources(Sources& sources) {
    std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
        return a->orientationSourceLevel() < b->orientationSourceLevel();
    });
}

std::shared_ptr<KSWindow>
KSMainDisplayInterfaceOrientationAggregator::_highestSourceAtOrBelowAmongSources(double level, Sources& sources) {
    if (sources.empty()) return nullptr;
    _sortSources(sources);
    std::shared_ptr<KSWindow> candidate = sources.front();
    double candidateLevel = candidate->orientationSourceLevel();
    for (const auto& source : sources) {
        const double sourceLevel = source->orientationSourceLevel();
        if (sourceLevel <= level && sourceLevel >= candidateLevel && source->isActive()) {
            candidate = source;
            candidateLevel = sourceLevel;
        }
    }
    return candidate;
}

TKInterfaceOrientation KSMainDisplayInterfaceOrientationAggregator::_layoutOrientation() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layout = manager ? manager->layoutController() : nullptr;
    const auto state = layout ? layout->layoutState() : nullptr;
    return state ? state->interfaceOrientation() : TKInterfaceOrientation::Unknown;
}

SWDescriptionBuilder KSMainDisplayInterfaceOrientationAggregator::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(TKInterfaceOrientationName(applicationOrientation()), "orientation");
    return builder;
}

SWDescriptionBuilder
KSMainDisplayInterfaceOrientationAggregator::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array components;
        for (const auto& source : interfaceOrientationSources()) {
            components.emplace_back(source->orientationSourceDescription());
        }
        builder.appendArraySectionWithNameSkipIfEmpty(components, "component states", true);
        builder.appendObjectWithName(_orientationLockManager ? _orientationLockManager() : nullptr,
                                     "orientationLockManager");
        builder.appendBodySectionWithNameMultilinePrefixBlock("notions of interface orientation", multilinePrefix, [&] {
            const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
            const auto& statusBar = host ? host->statusBarWindow() : nullptr;
            builder.appendStringWithName(interfaceOrientationEntry(applicationOrientation()),
                                         "activeInterfaceOrientation");
            builder.appendStringWithName(
                interfaceOrientationEntry(statusBar ? statusBar->orientation() : TKInterfaceOrientation::Unknown),
                "statusBarOrientation");
            builder.appendStringWithName(interfaceOrientationEntry(KSSystemGestureInterfaceOrientation()),
                                         "systemGestureOrientation");
            builder.appendStringWithName(interfaceOrientationEntry(_layoutOrientation()), "layoutOrientation");
        });
        const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
        builder.appendBoolWithName(host && host->wantsOrientationEvents(),
                                   "kestrineWantsOrientationEvents");
        builder.appendBodySectionWithNameMultilinePrefixBlock("notions of device orientation", multilinePrefix, [&] {
            builder.appendStringWithName(deviceOrientationEntry(RWHIDServicesGetNonFlatDeviceOrientation()),
                                         "rwsNonFlatDeviceOrientation");
            builder.appendStringWithName(deviceOrientationEntry(RWHIDServicesGetCurrentDeviceOrientation()),
                                         "rwsCurrentDeviceOrientation");
            TKInterfaceOrientation locked = TKInterfaceOrientation::Unknown;
            builder.appendStringWithName(RWSHIDServicesIsOrientationLockedWithOrientation(&locked)
                                             ? interfaceOrientationEntry(locked)
                                             : std::string("(unlocked)"),
                                         "rwsLockedOrientation");
        });
    });
    return builder;
}
