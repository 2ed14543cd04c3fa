#pragma once

#include "applications/KSSnapshotDataProviderContext.h"

#include "foundation/Object.h"
#include "vistage/VGSnapshotDataProvider.h"

#include <memory>

class TKImage;

// A ready image, optionally scaled by a factor, for the manifest to write
// (the downscaled variants of stored snapshots). The context is the
// creator's and stays with the provider.
class KSUIImageDataProvider final : public Object, public VGSnapshotDataProvider {
public:
    // Requires an image.
    KSUIImageDataProvider(std::shared_ptr<TKImage> image,
                          std::shared_ptr<KSSnapshotDataProviderContext> context, double scaleFactor);

    std::shared_ptr<VGSnapshotDataProviderContext> context() const override { return _context; }
    // The image itself at a factor of 1, else a scaled copy; nullptr when
    // the copy cannot be drawn.
    std::shared_ptr<TKImage> fetchImage() override;

private:
    const std::shared_ptr<TKImage> _image;
    const std::shared_ptr<KSSnapshotDataProviderContext> _context;
    const double _scaleFactor;
};
