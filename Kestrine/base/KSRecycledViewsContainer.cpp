#include "base/KSRecycledViewsContainer.h"

KSRecycledViewsContainer::KSRecycledViewsContainer() {
    setHidden(true);
    setAlpha(0);
    setUserInteractionEnabled(false);
}
