#pragma once

#include "icons/KSIconObserver.h"

#include <cstddef>
#include <memory>

class KSFolderIcon;
class KSIconGridImage;

// An icon observer of a folder icon that also hears when the image change of
// an icon inside touched one page's mini grid: with the grid as it is now
// (patched, unchanged, or none when the grids were dropped instead), the
// page's index and the icon whose image changed.
class KSFolderIconObserver : public KSIconObserver {
public:
    virtual void folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
        const std::shared_ptr<KSFolderIcon>& /*folderIcon*/,
        const std::shared_ptr<KSIconGridImage>& /*gridImage*/, std::size_t /*listIndex*/,
        const std::shared_ptr<KSIcon>& /*containedIcon*/) {}
};
