#include "cover/KSFoyerViewBase.h"

#include "cover/KSFoyerRegion.h"

std::shared_ptr<TKCoordinateSpace> KSFoyerViewBase::presentationCoordinateSpace() const {
    return std::const_pointer_cast<KSFoyerViewBase>(sharedFromThis<KSFoyerViewBase>());
}

std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerViewBase::presentationRegions() const {
    return {KSFoyerRegion::regionForCoordinateSpace(presentationCoordinateSpace())};
}

bool isFoyerView(const TKView& view) {
    return dynamic_cast<const KSFoyerViewBase*>(&view) != nullptr;
}
