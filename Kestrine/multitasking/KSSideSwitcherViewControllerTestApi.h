#pragma once

#include "multitasking/KSSideSwitcherViewController.h"

// What tests reach inside KSSideSwitcherViewController.
class KSSideSwitcherViewControllerTestApi {
public:
    static decltype(auto) initialDisplayItemsList(const KSSideSwitcherViewController& self) {
        return self._initialDisplayItemsList();
    }
};
