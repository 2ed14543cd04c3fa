#pragma once

#include <memory>
#include <vector>

class KSFoyerRegion;
class TKCoordinateSpace;

// What a participant says of where its visible pieces are.
class KSFoyerPresentationProviding {
public:
    virtual ~KSFoyerPresentationProviding() = default;

    // The space the regions are given in; nullptr when there is none.
    virtual std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const = 0;
    virtual std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const = 0;
};
