#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TKColor;

// How an image layer covers the screen: fill (covers it, cropping), fit (one
// side spans the screen) or center (the image's own size).
using KSComposedWallpaperSizingMode = std::int64_t;
constexpr KSComposedWallpaperSizingMode KSComposedWallpaperSizingModeFill = 0;
constexpr KSComposedWallpaperSizingMode KSComposedWallpaperSizingModeFit = 1;
constexpr KSComposedWallpaperSizingMode KSComposedWallpaperSizingModeCenter = 2;

// One layer of a composed wallpaper. Immutable.
class KSComposedWallpaperSpecificationLayer : public Object {
public:
    // The addresses of the assets the layer draws (none by default).
    virtual std::set<std::string> referencedAssetURLs() const { return {}; }
    // The layer's written form; none for a layer that has none.
    virtual std::optional<Value> propertyListRepresentation() const { return std::nullopt; }
    // The layer a property-list entry describes ("type" "color" or "image"),
    // or none for an entry that is not a dictionary or describes no layer.
    static std::shared_ptr<const KSComposedWallpaperSpecificationLayer> layerWithLayerDictionary(const Value& entry);
};

// A layer of one solid colour over the whole screen.
class KSComposedWallpaperSpecificationColorLayer final : public KSComposedWallpaperSpecificationLayer {
public:
    explicit KSComposedWallpaperSpecificationColorLayer(std::shared_ptr<const TKColor> color);
    static std::shared_ptr<const KSComposedWallpaperSpecificationColorLayer>
    layerWithColor(std::shared_ptr<const TKColor> color);
    // None when the dictionary gives no colour.
    static std::shared_ptr<const KSComposedWallpaperSpecificationColorLayer>
    layerWithLayerDictionary(const Value& dictionary);
    // "colorModel" absent or "RGB"; "value" with "red", "green" and "blue",
    // else "hue", "saturation" and "brightness"; none otherwise.
    static std::shared_ptr<const TKColor> colorForLayerDictionary(const Value& dictionary);

    const std::shared_ptr<const TKColor>& color() const { return _color; }
    std::optional<Value> propertyListRepresentation() const override;
    bool isEqual(const Object& other) const override;
    std::string description() const override;

private:
    std::shared_ptr<const TKColor> _color;
};

// A layer of an image fetched from an address ("file" or "https" only).
class KSComposedWallpaperSpecificationImageLayer final : public KSComposedWallpaperSpecificationLayer {
public:
    KSComposedWallpaperSpecificationImageLayer(std::string imageURL, KSComposedWallpaperSizingMode sizingMode);
    static std::shared_ptr<const KSComposedWallpaperSpecificationImageLayer>
    layerWithImageURLSizingMode(std::string imageURL, KSComposedWallpaperSizingMode sizingMode);
    // None when the dictionary gives no usable address.
    static std::shared_ptr<const KSComposedWallpaperSpecificationImageLayer>
    layerWithLayerDictionary(const Value& dictionary);
    // "URL": a string naming a file or https address; none otherwise (any
    // other kind of address is refused with a line in the log).
    static std::optional<std::string> imageURLForLayerDictionary(const Value& dictionary);
    // "sizing": "fit", "center", anything else fill (case-sensitive).
    static KSComposedWallpaperSizingMode sizingModeForLayerDictionary(const Value& dictionary);

    const std::string& imageURL() const { return _imageURL; }
    KSComposedWallpaperSizingMode sizingMode() const { return _sizingMode; }
    std::set<std::string> referencedAssetURLs() const override { return {_imageURL}; }
    // None for a sizing mode outside 0 to 2.
    std::optional<Value> propertyListRepresentation() const override;
    bool isEqual(const Object& other) const override;
    std::string description() const override;

private:
    std::string _imageURL;
    KSComposedWallpaperSizingMode _sizingMode;
};

// A wallpaper described instead of supplied: layers bottom first, each a
// colour or an image, read from and written to a property list
// {"version": 1, "layers": [...]}. Immutable (copies share it).
class KSComposedWallpaperSpecification final : public Object {
public:
    using Layers = std::vector<std::shared_ptr<const KSComposedWallpaperSpecificationLayer>>;

    explicit KSComposedWallpaperSpecification(Layers layers = {});
    static std::shared_ptr<const KSComposedWallpaperSpecification> compositionWithLayers(Layers layers);
    // None for data that is no property list, or for a malformed composition.
    static std::shared_ptr<const KSComposedWallpaperSpecification>
    withPropertyListData(const std::vector<std::uint8_t>& data);
    // None unless a dictionary whose "version" is a number of integer value
    // 1. Malformed layers are dropped; the others stay.
    static std::shared_ptr<const KSComposedWallpaperSpecification> withPropertyList(const Value& propertyList);

    const Layers& layers() const { return _layers; }
    std::set<std::string> allAssetURLs() const;
    Value propertyListRepresentation() const;
    bool isEqual(const Object& other) const override;
    std::string description() const override;

private:
    Layers _layers;
};
