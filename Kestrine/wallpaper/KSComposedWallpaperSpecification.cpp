/*
 * Turns a property list into an immutable stack of wallpaper layers and back again. Reading starts
 * from raw bytes or a parsed value, checks the version, then hands the layer entries one by one to
 * the base layer factory, which picks the colour or image factory by the entry's type. A null
 * pointer or empty optional means "not usable" at each of these steps: a bad entry costs one
 * layer, while a bad root or version costs the whole composition. Writing goes the other way and
 * leaves out layers that have no written form. The reading and writing halves share the key and
 * name constants, so both follow a change to one of them.
 */
#include "wallpaper/KSComposedWallpaperSpecification.h"

#include "base/KSLog.h"

#include "foundation/PropertyList.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFFileCache.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kVersionKey = "version";
constexpr const char* kLayersKey = "layers";
constexpr const char* kTypeKey = "type";
constexpr const char* kColorType = "color";
constexpr const char* kImageType = "image";
constexpr const char* kColorModelKey = "colorModel";
constexpr const char* kRGBColorModel = "RGB";
constexpr const char* kValueKey = "value";
constexpr const char* kURLKey = "URL";
constexpr const char* kSizingKey = "sizing";
// The position of a name is the number of its sizing mode: "fill" 0, "fit" 1, "center" 2. Reading
// and writing both index this table by mode, so the order must match the constants in the header,
// and a further mode needs a name here as well as a wider range check in the image layer's
// propertyListRepresentation.
constexpr const char* kSizingNames[] = {"fill", "fit", "center"};

// A key whose value is null counts as absent.
bool hasKey(const Value& dictionary, const char* key) { return !dictionary[key].isNull(); }

// A number, or a string holding one; anything else is 0.
double componentValue(const Value& value) {
    if (value.isNumber() || value.isBoolean()) return value.doubleValue();
    // strtod takes the leading number and ignores the rest: "0.5x" gives 0.5, and "red" gives 0.
    if (const auto text = value.asString()) return std::strtod(text->c_str(), nullptr);
    return 0;
}

// Hue is a fraction of a full turn, not degrees, and whole turns drop out: 1.25 and -0.75 both act
// as 0.25. For hue 0.25 with saturation and brightness 1, h is 1.5, so sector is 1 and f is 0.5; p
// is 0 and q is 0.5, and case 1 gives red 0.5, green 1, blue 0. Saturation and brightness are used
// as given, without clamping.
std::shared_ptr<const TKColor> colorWithHueSaturationBrightness(double hue, double saturation, double brightness) {
    const double h = (hue - std::floor(hue)) * 6;
    const double sector = std::floor(h);
    const double f = h - sector;
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * f);
    const double t = brightness * (1 - saturation * (1 - f));
    // Within a sector one component stays at brightness, one stays at p, and the third moves
    // between them: t rises with f in the even sectors, q falls with f in the odd ones. The
    // default case serves sector 5.
    switch (static_cast<int>(sector)) {
    case 0: return TKColor::withRedGreenBlueAlpha(brightness, t, p, 1);
    case 1: return TKColor::withRedGreenBlueAlpha(q, brightness, p, 1);
    case 2: return TKColor::withRedGreenBlueAlpha(p, brightness, t, 1);
    case 3: return TKColor::withRedGreenBlueAlpha(p, q, brightness, 1);
    case 4: return TKColor::withRedGreenBlueAlpha(t, p, brightness, 1);
    default: return TKColor::withRedGreenBlueAlpha(brightness, p, q, 1);
    }
}

} // namespace

// The two subclasses declare a static method of this same name, which hides this one. The
// qualified calls below depend on that: without its own version, a subclass would inherit this
// method and the call would come straight back here.
std::shared_ptr<const KSComposedWallpaperSpecificationLayer>
KSComposedWallpaperSpecificationLayer::layerWithLayerDictionary(const Value& entry) {
    if (!entry.isDictionary()) return nullptr;
    // A missing type, or one that is not a string, matches neither name and ends in the null
    // return.
    const auto type = entry[kTypeKey].asString();
    if (type == kColorType) return KSComposedWallpaperSpecificationColorLayer::layerWithLayerDictionary(entry);
    if (type == kImageType) return KSComposedWallpaperSpecificationImageLayer::layerWithLayerDictionary(entry);
    return nullptr;
}

// MARK: - Colour layer

KSComposedWallpaperSpecificationColorLayer::KSComposedWallpaperSpecificationColorLayer(
    std::shared_ptr<const TKColor> color)
    : _color(std::move(color)) {}

std::shared_ptr<const KSComposedWallpaperSpecificationColorLayer>
KSComposedWallpaperSpecificationColorLayer::layerWithColor(std::shared_ptr<const TKColor> color) {
    // A null colour is accepted here and gives a layer that has no written form; the dictionary
    // route below filters null out first.
    return std::make_shared<const KSComposedWallpaperSpecificationColorLayer>(std::move(color));
}

std::shared_ptr<const KSComposedWallpaperSpecificationColorLayer>
KSComposedWallpaperSpecificationColorLayer::layerWithLayerDictionary(const Value& dictionary) {
    auto color = colorForLayerDictionary(dictionary);
    return color ? layerWithColor(std::move(color)) : nullptr;
}

std::shared_ptr<const TKColor> KSComposedWallpaperSpecificationColorLayer::colorForLayerDictionary(
    const Value& dictionary) {
    // A colorModel that is present but not a string also differs from "RGB" and is refused.
    if (hasKey(dictionary, kColorModelKey) && dictionary[kColorModelKey].asString() != kRGBColorModel) return nullptr;
    const Value& value = dictionary[kValueKey];
    if (!value.isDictionary()) return nullptr;
    // Red, green and blue win when both sets are complete. With one of the three missing, the
    // method still tries hue, saturation and brightness. Presence is what counts here, not
    // content: {"red": 1, "green": "0.5", "blue": "x"} passes and gives 1, 0.5, 0.
    if (hasKey(value, "red") && hasKey(value, "green") && hasKey(value, "blue")) {
        return TKColor::withRedGreenBlueAlpha(componentValue(value["red"]), componentValue(value["green"]),
                                              componentValue(value["blue"]), 1);
    }
    if (hasKey(value, "hue") && hasKey(value, "saturation") && hasKey(value, "brightness")) {
        return colorWithHueSaturationBrightness(componentValue(value["hue"]), componentValue(value["saturation"]),
                                                componentValue(value["brightness"]));
    }
    return nullptr;
}

// The components are written as red, green and blue even if the layer was read from hue,
// saturation and brightness, so a round trip can change the keys. Alpha is not written;
// colorForLayerDictionary gives 1 when reading.
std::optional<Value> KSComposedWallpaperSpecificationColorLayer::propertyListRepresentation() const {
    if (!_color) return std::nullopt;
    Value::Dictionary components{{"red", Value(_color->red())},
                                 {"green", Value(_color->green())},
                                 {"blue", Value(_color->blue())}};
    return Value(Value::Dictionary{{kTypeKey, Value(kColorType)},
                                   {kColorModelKey, Value(kRGBColorModel)},
                                   {kValueKey, Value(std::move(components))}});
}

bool KSComposedWallpaperSpecificationColorLayer::isEqual(const Object& other) const {
    // The cast gives null for another kind of object, so a colour layer does not equal an image
    // layer.
    const auto* layer = dynamic_cast<const KSComposedWallpaperSpecificationColorLayer*>(&other);
    return layer && ObjectsEqual(_color, layer->_color);
}

std::string KSComposedWallpaperSpecificationColorLayer::description() const {
    return fmt::format("<{}: {}>", className(), _color ? _color->description() : "(none)");
}

// MARK: - Image layer

KSComposedWallpaperSpecificationImageLayer::KSComposedWallpaperSpecificationImageLayer(
    std::string imageURL, KSComposedWallpaperSizingMode sizingMode)
    : _imageURL(std::move(imageURL)), _sizingMode(sizingMode) {}

std::shared_ptr<const KSComposedWallpaperSpecificationImageLayer>
KSComposedWallpaperSpecificationImageLayer::layerWithImageURLSizingMode(std::string imageURL,
                                                                         KSComposedWallpaperSizingMode sizingMode) {
    return std::make_shared<const KSComposedWallpaperSpecificationImageLayer>(std::move(imageURL), sizingMode);
}

std::shared_ptr<const KSComposedWallpaperSpecificationImageLayer>
KSComposedWallpaperSpecificationImageLayer::layerWithLayerDictionary(const Value& dictionary) {
    auto url = imageURLForLayerDictionary(dictionary);
    // The address alone decides whether there is a layer, since sizing has a fallback. Moving the
    // address out in the same call does no harm: the sizing is read from the dictionary, not from
    // url.
    return url ? layerWithImageURLSizingMode(std::move(*url), sizingModeForLayerDictionary(dictionary)) : nullptr;
}

std::optional<std::string> KSComposedWallpaperSpecificationImageLayer::imageURLForLayerDictionary(
    const Value& dictionary) {
    auto url = dictionary[kURLKey].asString();
    // A missing, non-string or empty address is dropped without a log line; the log is kept for
    // addresses that name something unsupported.
    if (!url || url->empty()) return std::nullopt;
    if (!KSFFileCacheURLFaultHandler::isSupportedURL(*url)) {
        KSLogWallpaper().error("Refusing a composed wallpaper image at %{private}@: only file and https addresses "
                               "are fetched",
                               *url);
        return std::nullopt;
    }
    return url;
}

KSComposedWallpaperSizingMode KSComposedWallpaperSpecificationImageLayer::sizingModeForLayerDictionary(
    const Value& dictionary) {
    const auto sizing = dictionary[kSizingKey].asString();
    if (sizing == kSizingNames[KSComposedWallpaperSizingModeFit]) return KSComposedWallpaperSizingModeFit;
    if (sizing == kSizingNames[KSComposedWallpaperSizingModeCenter]) return KSComposedWallpaperSizingModeCenter;
    return KSComposedWallpaperSizingModeFill;
}

std::optional<Value> KSComposedWallpaperSpecificationImageLayer::propertyListRepresentation() const {
    // The constructor takes any integer as the mode, so the range must be checked before it
    // indexes kSizingNames: mode 3 would read past the end. Such a layer is left out of the
    // written list but still reports its address through referencedAssetURLs.
    if (_sizingMode < KSComposedWallpaperSizingModeFill || _sizingMode > KSComposedWallpaperSizingModeCenter) {
        return std::nullopt;
    }
    return Value(Value::Dictionary{{kTypeKey, Value(kImageType)},
                                   {kURLKey, Value(_imageURL)},
                                   {kSizingKey, Value(kSizingNames[_sizingMode])}});
}

bool KSComposedWallpaperSpecificationImageLayer::isEqual(const Object& other) const {
    const auto* layer = dynamic_cast<const KSComposedWallpaperSpecificationImageLayer*>(&other);
    // Addresses are compared as plain text, so two spellings of one location make different
    // layers.
    return layer && _imageURL == layer->_imageURL && _sizingMode == layer->_sizingMode;
}

std::string KSComposedWallpaperSpecificationImageLayer::description() const {
    // The mode is printed as its number, so "fit" shows as sizing = 1.
    return fmt::format("<{}: {}; sizing = {}>", className(), _imageURL, _sizingMode);
}

// MARK: - Specification

KSComposedWallpaperSpecification::KSComposedWallpaperSpecification(Layers layers) : _layers(std::move(layers)) {}

std::shared_ptr<const KSComposedWallpaperSpecification>
KSComposedWallpaperSpecification::compositionWithLayers(Layers layers) {
    // The layers are taken as they come. None of them may be null, because allAssetURLs and
    // propertyListRepresentation dereference them unchecked.
    return std::make_shared<const KSComposedWallpaperSpecification>(std::move(layers));
}

std::shared_ptr<const KSComposedWallpaperSpecification>
KSComposedWallpaperSpecification::withPropertyListData(const std::vector<std::uint8_t>& data) {
    const PropertyList::ReadResult result = PropertyList::read(data);
    return result ? withPropertyList(result.value) : nullptr;
}

std::shared_ptr<const KSComposedWallpaperSpecification>
KSComposedWallpaperSpecification::withPropertyList(const Value& propertyList) {
    if (!propertyList.isDictionary()) return nullptr;
    const Value& version = propertyList[kVersionKey];
    // The string "1" is refused: unlike colour components, the version gets no conversion from
    // text.
    if (!version.isNumber() || version.integerValue() != 1) return nullptr;
    Layers layers;
    // A "layers" value that is not an array gives no layers.
    if (const Value& entries = propertyList[kLayersKey]; entries.isArray()) {
        for (const Value& entry : entries.arrayValue()) {
            // Skipping null results keeps the no-null rule for the stored layers. The order of the
            // rest is preserved: a colour, a malformed entry and an image give two layers, colour
            // first. If nothing survives, the result is an empty composition, not null.
            if (auto layer = KSComposedWallpaperSpecificationLayer::layerWithLayerDictionary(entry)) {
                layers.push_back(std::move(layer));
            }
        }
    }
    return compositionWithLayers(std::move(layers));
}

std::set<std::string> KSComposedWallpaperSpecification::allAssetURLs() const {
    std::set<std::string> urls;
    // Colour layers add nothing, as they keep the base class's empty set. Two image layers with
    // the same address give one entry.
    for (const auto& layer : _layers) urls.merge(layer->referencedAssetURLs());
    return urls;
}

// The version written must be the one withPropertyList accepts, so the two have to change
// together. The list can be shorter than layers(), because layers without a written form are
// skipped.
Value KSComposedWallpaperSpecification::propertyListRepresentation() const {
    Value::Array layers;
    for (const auto& layer : _layers) {
        if (auto written = layer->propertyListRepresentation()) layers.push_back(std::move(*written));
    }
    return Value(Value::Dictionary{{kVersionKey, Value(1)}, {kLayersKey, Value(std::move(layers))}});
}

bool KSComposedWallpaperSpecification::isEqual(const Object& other) const {
    const auto* composition = dynamic_cast<const KSComposedWallpaperSpecification*>(&other);
    if (!composition || composition->_layers.size() != _layers.size())
        return false;
    // Layers are compared by position, so the same layers in another order are not equal. The size
    // check above keeps the index within both lists.
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (!ObjectsEqual(_layers[i], composition->_layers[i]))
            return false;
    }
    return true;
}

std::string KSComposedWallpaperSpecification::description() const {
    return fmt::format("<{}: {} layers>", className(), _layers.size());
}
