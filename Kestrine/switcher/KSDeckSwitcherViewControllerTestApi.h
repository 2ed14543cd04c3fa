/*
 * Static forwarders that pass each call straight to an underscore-named member of the controller
 * they are given, adding no checks or state of their own.
 */
#pragma once

#include "switcher/KSDeckSwitcherViewController.h"

// What tests reach inside KSDeckSwitcherViewController.
class KSDeckSwitcherViewControllerTestApi {
public:
    // The reference is to the controller's own pointer, so it shows later reassignments and must
    // not outlive `self`.
    static const std::shared_ptr<TKView>& darkeningView(const KSDeckSwitcherViewController& self) {
        return self._darkeningView;
    }
    // `decltype(auto)` keeps the exact return type of the forwarded method, references included,
    // so the two signatures cannot drift apart.
    static decltype(auto) isItemTransitioning(const KSDeckSwitcherViewController& self,
                                              const KSDeckSwitcherViewController::Item& item) {
        return self._isItemTransitioning(item);
    }
    static decltype(auto) setContentOffsetAnimatedCompletion(KSDeckSwitcherViewController& self,
                                                             const Point& offset, bool animated,
                                                             std::function<void(bool)> completion) {
        return self._setContentOffsetAnimatedCompletion(offset, animated, completion);
    }
    static decltype(auto) topIndexForLocationInScrollView(const KSDeckSwitcherViewController& self,
                                                          const Point& location) {
        return self._topIndexForLocationInScrollView(location);
    }
};
