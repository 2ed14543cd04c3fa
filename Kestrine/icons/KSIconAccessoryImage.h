#pragma once

#include "foundation/Object.h"
#include "icons/KSCountedMap.h"
#include "icons/KSCountedMapValue.h"

#include <memory>
#include <string>
#include <vector>

class TKImage;

// A badge bitmap (a text or the background circle) shared by every badge of
// one class through the accessory image map.
class KSIconAccessoryImage final : public Object, public KSCountedMapValue<std::string> {
public:
    using CountedMap = KSCountedMap<std::string, KSIconAccessoryImage>;

    explicit KSIconAccessoryImage(std::shared_ptr<TKImage> image) : _image(std::move(image)) {}

    const std::shared_ptr<TKImage>& image() const { return _image; }
    std::string countedMapKey() const override { return _countedMapKey; }
    void setCountedMapKey(const std::string& key) { _countedMapKey = key; }

private:
    std::shared_ptr<TKImage> _image;
    std::string _countedMapKey;
};

// The process-wide map of accessory images, made on first use.
KSIconAccessoryImage::CountedMap& KSIconAccessoryImageCountedMap();
// Gives back one checkout of each image; nothing once the map is gone (at the
// end of the process), so views may return their images whenever they go away.
void KSIconAccessoryImageCheckinValues(const std::vector<std::shared_ptr<KSIconAccessoryImage>>& images);
