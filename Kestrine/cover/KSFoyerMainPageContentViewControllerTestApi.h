#pragma once

#include "cover/KSFoyerMainPageContentViewController.h"

// What tests reach inside KSFoyerMainPageContentViewController.
class KSFoyerMainPageContentViewControllerTestApi {
public:
    static decltype(auto) foyerMainPageView(KSFoyerMainPageContentViewController& self) {
        return self._foyerMainPageView();
    }
};
