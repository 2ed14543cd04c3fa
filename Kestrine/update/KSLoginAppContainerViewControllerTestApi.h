#pragma once

#include "update/KSLoginAppContainerViewController.h"

// What tests reach inside KSLoginAppContainerViewController.
class KSLoginAppContainerViewControllerTestApi {
public:
    static decltype(auto) loginAppDidFinishLaunching(KSLoginAppContainerViewController& self) {
        return self._loginAppDidFinishLaunching();
    }
    static decltype(auto) showStatusBarForReason(KSLoginAppContainerViewController& self,
                                                 const std::string& reason) {
        return self._showStatusBarForReason(reason);
    }
    static decltype(auto) hideStatusBarForReason(KSLoginAppContainerViewController& self,
                                                 const std::string& reason) {
        return self._hideStatusBarForReason(reason);
    }
};
