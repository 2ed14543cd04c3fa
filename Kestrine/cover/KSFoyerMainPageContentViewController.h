#pragma once

#include "cover/KSFoyerPresentationViewController.h"

// The one content controller of the cover's main page: whatever is
// presented to the main page is presented into it.
class KSFoyerMainPageContentViewController : public KSFoyerPresentationViewController {
public:
    KSFoyerMainPageContentViewController() = default;
};
