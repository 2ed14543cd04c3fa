#pragma once

#include "search/KSSearchEtceteraModes.h"

class KSSearchEtceteraLayoutView;

// Told of the user's paging between the today and notifications pages: the
// mode paged toward at every step, and the mode settled on. Both optional.
class KSSearchEtceteraLayoutViewDelegate {
public:
    virtual ~KSSearchEtceteraLayoutViewDelegate() = default;

    virtual void searchEtceteraLayoutViewWillChangeToMode(KSSearchEtceteraLayoutView&,
                                                          KSSearchEtceteraViewControllerModes) {}
    virtual void searchEtceteraLayoutViewDidChangeToMode(KSSearchEtceteraLayoutView&,
                                                         KSSearchEtceteraViewControllerModes) {}
};
