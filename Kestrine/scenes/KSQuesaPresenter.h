#pragma once

#include "scenes/KSSearchPresentationSource.h"

// What the main display's breadcrumb back to Quesa needs of the search and
// the home screen: where Quesa was last presented from (read when the
// breadcrumb is made), and presenting it again from there without
// animation. The shell registers it when it starts (the shell's tests
// before each test); without one the breadcrumb only returns home.
class KSQuesaPresenter {
public:
    virtual ~KSQuesaPresenter() = default;

    virtual KSSearchPresentationSource lastPresentationSource() = 0;
    virtual void presentQuesaFromSourceFromBreadcrumb(KSSearchPresentationSource source,
                                                      bool fromBreadcrumb) = 0;
};
