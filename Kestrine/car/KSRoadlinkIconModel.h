#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIconModel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The icon model of one vehicle's car home screen: the common model with the
// icons the driver hid on this vehicle, the car screen's bounds and its grid
// size, all kept in the icon-state file's metadata. It also speaks the flat
// form in which vehicle settings read and write a layout: the icon order
// (pages of bundle identifiers) and the hidden icons. Main thread only.
class KSRoadlinkIconModel final : public KSIconModel {
public:
    // The metadata's screen-bounds entry; the other keys are the car form's
    // (KSIconStateArchiver).
    static constexpr const char* kKSRoadlinkScreenBoundsKey = "screenBounds";

    using KSIconModel::KSIconModel;

    const std::optional<std::vector<std::string>>& hiddenBundleIdentifiers() const {
        return _hiddenBundleIdentifiers;
    }
    void setHiddenBundleIdentifiers(std::optional<std::vector<std::string>> identifiers) {
        _hiddenBundleIdentifiers = std::move(identifiers);
    }
    const Rect& screenBounds() const { return _screenBounds; }
    void setScreenBounds(const Rect& bounds) { _screenBounds = bounds; }
    std::size_t rowCount() const;
    std::size_t columnCount() const;

    // Visible by the tags, and not hidden by the driver.
    bool isIconVisible(const KSIcon* icon) const override;
    // Hidden icons, bounds, rows and columns.
    Value iconModelMetadata() const override;
    // Takes the stored hidden icons that are still installed (each once) and
    // stored bounds that are not zero.
    void didUnarchiveMetadata(const Value& metadata) override;
    // A car-form layout becomes the desired state and is laid out at once.
    bool importState(const Value& representation) override;
    Value exportStateForDrivekit() const;
    // Back to the default car layout with nothing hidden; both files go.
    void resetCurrentIconState();

    // "{{x, y}, {w, h}}"; nullopt for anything else.
    static std::optional<Rect> rectFromString(const std::string& string);

private:
    std::vector<std::string> _hiddenOrEmpty() const {
        return _hiddenBundleIdentifiers.value_or(std::vector<std::string>());
    }

    std::optional<std::vector<std::string>> _hiddenBundleIdentifiers;
    Rect _screenBounds;
};
