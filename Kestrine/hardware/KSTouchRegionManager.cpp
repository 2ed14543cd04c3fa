#include "hardware/KSTouchRegionManager.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"

#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHitTestRegion.h"
#include "sillwork/SWFloat.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr std::uint32_t kTracePointManagerWillBeMade = 730083480;
constexpr std::uint32_t kTracePointManagerMade = 730083484;

constexpr std::int64_t kLayoutRolePrimary = 1;
constexpr std::int64_t kLayoutRoleSide = 2;

// The neighbours of a rect along one axis: the rects whose origin on it is
// the smallest one past the rect's own (all of those that share it).
std::vector<Rect> nextRects(const KSTouchRegionManager::RectSet& rects, const Rect& rect,
                            double (*origin)(const Rect&)) {
    std::optional<double> next;
    for (const Rect& other : rects) {
        if (SWFloatGreaterThanFloat(origin(other), origin(rect)) &&
            (!next || SWFloatLessThanFloat(origin(other), *next))) {
            next = origin(other);
        }
    }
    std::vector<Rect> neighbours;
    for (const Rect& other : rects) {
        if (next && SWFloatEqualToFloat(origin(other), *next)) {
            neighbours.push_back(other);
        }
    }
    return neighbours;
}

double originX(const Rect& rect) {
    return rect.origin.x;
}

double originY(const Rect& rect) {
    return rect.origin.y;
}

} // namespace

void KSRearwardServicesInterface::setHitTestRegionsForDisplay(
    const std::vector<std::shared_ptr<RWSHitTestRegion>>& regions, const std::string& displayIdentifier) const {
    RWSHIDServicesSetHitTestRegionsForDisplay(regions, displayIdentifier);
}

std::size_t KSTouchRegionManager::RectHash::operator()(const Rect& rect) const {
    const std::hash<double> hash;
    return hash(rect.origin.x) ^ (hash(rect.origin.y) << 1) ^ (hash(rect.size.width) << 2) ^
           (hash(rect.size.height) << 3);
}

std::shared_ptr<KSTouchRegionManager> KSTouchRegionManager::create() {
    KSTracePoint(kTracePointManagerWillBeMade);
    auto manager = withInterfaceDisplayLayoutMonitor(
        std::make_shared<KSRearwardServicesInterface>(),
        WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Main));
    KSTracePoint(kTracePointManagerMade);
    return manager;
}

std::shared_ptr<KSTouchRegionManager> KSHardwareServices::touchRegionManager() {
    return _made(_touchRegionManager, &KSTouchRegionManager::create);
}

std::shared_ptr<KSTouchRegionManager>
KSTouchRegionManager::withInterfaceDisplayLayoutMonitor(std::shared_ptr<KSRearwardServicesInterface> interface,
                                                        std::shared_ptr<WKDisplayLayoutMonitor> monitor) {
    auto manager = std::make_shared<KSTouchRegionManager>(std::move(interface), std::move(monitor));
    if (manager->_displayLayoutMonitor) {
        manager->_displayLayoutMonitor->addObserver(manager);
    }
    return manager;
}

KSTouchRegionManager::KSTouchRegionManager(std::shared_ptr<KSRearwardServicesInterface> interface,
                                           std::shared_ptr<WKDisplayLayoutMonitor> monitor)
    : _queue(DispatchQueue::serial("KSTouchRegionManager")), _interface(std::move(interface)),
      _displayLayoutMonitor(std::move(monitor)) {}

KSTouchRegionManager::~KSTouchRegionManager() {
    if (_displayLayoutMonitor) {
        _displayLayoutMonitor->removeObserver(this);
    }
    // What the queue kept goes away there.
    _queue->async([interface = std::move(_interface), monitor = std::move(_displayLayoutMonitor),
                   regions = std::move(_lastHitTestRegions)] {});
}

void KSTouchRegionManager::setDisplayLayoutMonitor(std::shared_ptr<WKDisplayLayoutMonitor> monitor) {
    const std::weak_ptr<KSTouchRegionManager> weakSelf = sharedFromThis<KSTouchRegionManager>();
    _queue->async([weakSelf, monitor = std::move(monitor)] {
        const auto self = weakSelf.lock();
        if (!self || self->_displayLayoutMonitor == monitor) {
            return;
        }
        if (self->_displayLayoutMonitor) {
            self->_displayLayoutMonitor->removeObserver(self.get());
        }
        self->_displayLayoutMonitor = monitor;
        if (monitor) {
            monitor->addObserver(self);
        }
    });
}

std::shared_ptr<WKDisplayLayoutMonitor> KSTouchRegionManager::displayLayoutMonitor() const {
    std::shared_ptr<WKDisplayLayoutMonitor> monitor;
    _queue->sync([&] { monitor = _displayLayoutMonitor; });
    return monitor;
}

double KSTouchRegionManager::touchRegionBuffer() {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->trellisSettings()
        ->gapSwipeBuffer();
}

KSTouchRegionManager::RectSet KSTouchRegionManager::calculateTouchRegionsFromSceneRects(const RectSet& sceneRects,
                                                                                      double buffer) {
    RectSet strips;
    for (const Rect& rect : sceneRects) {
        for (const Rect& right : nextRects(sceneRects, rect, originX)) {
            const Rect shared = rect.intersection(
                Rect::make(rect.origin.x, right.origin.y, right.size.width, right.size.height));
            if (shared.isNull()) {
                continue;
            }
            strips.insert(Rect::make(rect.maxX() - buffer, shared.origin.y, buffer, shared.size.height));
            strips.insert(Rect::make(right.origin.x, right.origin.y, buffer, shared.size.height));
        }
        for (const Rect& lower : nextRects(sceneRects, rect, originY)) {
            const Rect shared = rect.intersection(
                Rect::make(lower.origin.x, rect.origin.y, lower.size.width, lower.size.height));
            if (shared.isNull()) {
                continue;
            }
            strips.insert(Rect::make(shared.origin.x, rect.maxY() - buffer, shared.size.width, buffer));
            strips.insert(Rect::make(lower.origin.x, lower.origin.y, shared.size.width, buffer));
        }
    }
    return strips;
}

KSTouchRegionManager::RegionSet
KSTouchRegionManager::calculateHitTestRegionsFromSceneRects(const RectSet& sceneRects, double buffer) {
    const RectSet strips = calculateTouchRegionsFromSceneRects(sceneRects, buffer);
    RegionSet regions;
    for (const Rect& rect : sceneRects) {
        bool left = false;
        bool top = false;
        bool right = false;
        bool bottom = false;
        for (const Rect& strip : strips) {
            const Rect shared = rect.intersection(strip);
            if (shared.isNull()) {
                continue;
            }
            if (shared.origin == rect.origin && SWFloatEqualToFloat(shared.size.width, buffer)) {
                left = true;
            } else if (shared.origin == rect.origin && SWFloatEqualToFloat(shared.size.height, buffer)) {
                top = true;
            } else if (SWFloatEqualToFloat(shared.origin.x, rect.maxX() - buffer)) {
                right = true;
            } else if (SWFloatEqualToFloat(shared.origin.y, rect.maxY() - buffer)) {
                bottom = true;
            } else {
                KSLogCommon().fault("This touchRegion: %@ doesn't intersect this rect along the side: %@",
                                    strip.description(), rect.description());
            }
        }
        const double leftInset = left ? buffer : 0;
        const double topInset = top ? buffer : 0;
        const double width = rect.size.width - leftInset - (right ? buffer : 0);
        const double height = rect.size.height - topInset - (bottom ? buffer : 0);
        auto region = std::make_shared<RWSHitTestRegion>(rect);
        region->setExclusiveTouchNormalizedSubRect(Rect::make(leftInset / rect.size.width,
                                                              topInset / rect.size.height,
                                                              width / rect.size.width, height / rect.size.height));
        regions.push_back(std::move(region));
    }
    // The same scenes give the same regions, whatever order the set holds them in.
    std::ranges::sort(regions, [](const auto& a, const auto& b) {
        return std::pair(a->rect().origin.x, a->rect().origin.y) < std::pair(b->rect().origin.x, b->rect().origin.y);
    });
    return regions;
}

void KSTouchRegionManager::layoutMonitorDidUpdateDisplayLayout(const std::shared_ptr<WKDisplayLayoutMonitor>&,
                                                               const std::shared_ptr<const WKDisplayLayout>& layout) {
    if (!layout) {
        return;
    }
    // The settings and the displays live on the main thread: the buffer and
    // the main display's identifier go along with the layout.
    const std::weak_ptr<KSTouchRegionManager> weakSelf = sharedFromThis<KSTouchRegionManager>();
    _queue->async([weakSelf, layout, buffer = touchRegionBuffer(),
                   displayIdentifier = WKDisplayManager::sharedInstance()->mainDisplay()->identifier()] {
        if (const auto self = weakSelf.lock()) {
            self->_queue_handleDisplayLayout(*layout, buffer, displayIdentifier);
        }
    });
}

void KSTouchRegionManager::_queue_handleDisplayLayout(const WKDisplayLayout& layout, double buffer,
                                                      const std::string& displayIdentifier) {
    if (layout.displayType() != WKSDisplayType::Main) {
        return;
    }
    Rect primary;
    Rect side;
    for (const auto& element : layout.elements()) {
        if (element->layoutRole() == kLayoutRolePrimary) {
            primary = element->referenceFrame();
        } else if (element->layoutRole() == kLayoutRoleSide) {
            side = element->referenceFrame();
        }
    }
    RectSet sceneRects;
    if (primary != Rect()) {
        sceneRects.insert(primary);
    }
    // A side application sliding over the primary one shares no gap with it.
    if (side != Rect() && !side.intersects(primary)) {
        sceneRects.insert(side);
    }
    _queue_handleHitTestRegionUpdate(calculateHitTestRegionsFromSceneRects(sceneRects, buffer), displayIdentifier);
}

void KSTouchRegionManager::_queue_handleHitTestRegionUpdate(RegionSet regions, const std::string& displayIdentifier) {
    const bool same = std::ranges::equal(regions, _lastHitTestRegions,
                                         [](const auto& a, const auto& b) { return a->isEqual(*b); });
    if (same) {
        return;
    }
    _lastHitTestRegions = std::move(regions);
    _interface->setHitTestRegionsForDisplay(_lastHitTestRegions, displayIdentifier);
}
