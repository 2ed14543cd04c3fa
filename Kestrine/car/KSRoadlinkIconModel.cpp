/*
 * Keeps one vehicle's hidden icons and screen bounds beside the common icon layout and carries
 * them through two stored forms. iconModelMetadata and didUnarchiveMetadata write and read the
 * metadata, while importState and exportStateForDrivekit handle the flat form. The hidden list
 * feeds isIconVisible, so importState and resetCurrentIconState replace it before they call
 * layout().
 */
#include "car/KSRoadlinkIconModel.h"

#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidRootIconListView.h"
#include "icons/KSIconStateArchiver.h"

#include <algorithm>
#include <cstdio>
#include <set>

std::size_t KSRoadlinkIconModel::rowCount() const {
    return KSCorvidRootIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
}

// Computed from the current bounds at each call, so new bounds change the grid without any further
// step.
std::size_t KSRoadlinkIconModel::columnCount() const {
    return KSCorvidRootIconListView::iconColumnsForScreenWidth(_screenBounds.width());
}

bool KSRoadlinkIconModel::isIconVisible(const KSIcon* icon) const {
    if (!KSIconModel::isIconVisible(icon)) {
        return false;
    }
    // The list can only narrow what the base class shows. An icon without a bundle identifier
    // cannot be hidden by it, and an unset list hides nothing.
    const std::optional<std::string> bundle = icon->applicationBundleID();
    if (!bundle || !_hiddenBundleIdentifiers) {
        return true;
    }
    return std::find(_hiddenBundleIdentifiers->begin(), _hiddenBundleIdentifiers->end(), *bundle) ==
           _hiddenBundleIdentifiers->end();
}

// An unset hidden list is written as an empty array, so it comes back as an empty list, which
// hides nothing either. The row and column counts are output only: didUnarchiveMetadata does not
// read them, since they are computed.
Value KSRoadlinkIconModel::iconModelMetadata() const {
    Value hidden = Value(Value::Array());
    for (const std::string& identifier : _hiddenOrEmpty()) {
        hidden.append(identifier);
    }
    return Value{
        {KSIconStateArchiver::kKSRoadlinkHiddenIconKey, std::move(hidden)},
        {kKSRoadlinkScreenBoundsKey, Value(_screenBounds.description())},
        {KSIconStateArchiver::kKSRoadlinkMaxRowsKey, Value(static_cast<unsigned long>(rowCount()))},
        {KSIconStateArchiver::kKSRoadlinkMaxColumnsKey, Value(static_cast<unsigned long>(columnCount()))}};
}

void KSRoadlinkIconModel::didUnarchiveMetadata(const Value& metadata) {
    KSIconModel::didUnarchiveMetadata(metadata);
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    // The set drops duplicates and sorts, so a stored "b", "a", "b" comes back as "a", "b".
    // Without an application controller no identifier counts as installed and the list ends up
    // empty.
    std::set<std::string> installed;
    const Value& stored = metadata[KSIconStateArchiver::kKSRoadlinkHiddenIconKey];
    for (std::size_t i = 0; stored.isArray() && i < stored.count(); ++i) {
        const std::string identifier = stored[i].asString().value_or("");
        if (!identifier.empty() && applications &&
            applications->applicationWithBundleIdentifier(identifier)) {
            installed.insert(identifier);
        }
    }
    _hiddenBundleIdentifiers = std::vector<std::string>(installed.begin(), installed.end());
    const Value& bounds = metadata[kKSRoadlinkScreenBoundsKey];
    // Missing, unreadable or all-zero bounds leave the present ones in place.
    if (const std::optional<Rect> rect =
            bounds.isString() ? rectFromString(*bounds.asString()) : std::nullopt;
        rect && *rect != Rect{}) {
        _screenBounds = *rect;
    }
}

bool KSRoadlinkIconModel::importState(const Value& representation) {
    const Value& hidden = representation[KSIconStateArchiver::kKSRoadlinkHiddenIconKey];
    // Unlike didUnarchiveMetadata, this keeps the order, duplicates and applications that are not
    // installed; only entries that are not strings are skipped. Without an array the list becomes
    // unset, not empty.
    if (hidden.isArray()) {
        std::vector<std::string> identifiers;
        for (std::size_t i = 0; i < hidden.count(); ++i) {
            if (const std::optional<std::string> identifier = hidden[i].asString()) {
                identifiers.push_back(*identifier);
            }
        }
        _hiddenBundleIdentifiers = std::move(identifiers);
    } else {
        _hiddenBundleIdentifiers.reset();
    }
    importDesiredIconState(
        KSIconStateArchiver::rootArchiveFromDrivekitRepresentationIconSource(representation, *this));
    layout();
    return true;
}

Value KSRoadlinkIconModel::exportStateForDrivekit() const {
    const Value archive = KSIconStateArchiver::archiveRootFolderInModelMetadata(*this, iconModelMetadata());
    return KSIconStateArchiver::driveKitRepresentationFromRootArchiveIconSource(
        archive, *this, rowCount(), columnCount(), _hiddenOrEmpty());
}

// The hidden list goes first, so that icons hidden until now count as visible when they are loaded
// and laid out again. The screen bounds stay, and with them the column count.
void KSRoadlinkIconModel::resetCurrentIconState() {
    _hiddenBundleIdentifiers.reset();
    deleteIconState();
    clearDesiredIconState();
    loadAllIcons();
    layout();
}

std::optional<Rect> KSRoadlinkIconModel::rectFromString(const std::string& string) {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    char end = 0;
    // A blank in the format matches any run of white space, even none. "{{0, 0}, {800, 480}}"
    // gives four numbers plus the outer closing brace in end, five conversions in all; a string
    // that stops after the inner brace gives only four and is refused.
    if (std::sscanf(string.c_str(), " { { %lf , %lf } , { %lf , %lf } %c", &x, &y, &width, &height, &end) !=
            5 ||
        end != '}') {
        return std::nullopt;
    }
    return Rect::make(x, y, width, height);
}
