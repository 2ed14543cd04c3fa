#pragma once

#include "vistage/VGSnapshotDataProviderContext.h"

#include <memory>

class TKImage;

// The source of a stored image's pixels, asked when the manifest writes it.
class VGSnapshotDataProvider {
public:
    virtual ~VGSnapshotDataProvider() = default;
    // Scale and opacity of the image; kept for as long as the provider lives.
    virtual std::shared_ptr<VGSnapshotDataProviderContext> context() const = 0;
    // nullptr when the provider has no image to give.
    virtual std::shared_ptr<TKImage> fetchImage() { return nullptr; }
};
