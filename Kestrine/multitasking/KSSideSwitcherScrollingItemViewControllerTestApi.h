#pragma once

#include "multitasking/KSSideSwitcherScrollingItemViewController.h"

// What tests reach inside KSSideSwitcherScrollingItemViewController.
class KSSideSwitcherScrollingItemViewControllerTestApi {
public:
    static decltype(auto) itemSizeForProgress(KSSideSwitcherScrollingItemViewController& self,
                                              double progress) {
        return self._itemSizeForProgress(progress);
    }
    static decltype(auto) centerOfIndexForProgress(KSSideSwitcherScrollingItemViewController& self,
                                                   std::size_t index, double progress) {
        return self._centerOfIndexForProgress(index, progress);
    }
    static decltype(auto) frameForItemProgressPresented(KSSideSwitcherScrollingItemViewController& self,
                                                        std::size_t index, double progress) {
        return self._frameForItemProgressPresented(index, progress);
    }
    static decltype(auto) contentSizeForProgress(KSSideSwitcherScrollingItemViewController& self,
                                                 double progress) {
        return self._contentSizeForProgress(progress);
    }
    static decltype(auto) contentOffsetForProgress(KSSideSwitcherScrollingItemViewController& self,
                                                   double progress) {
        return self._contentOffsetForProgress(progress);
    }
};
