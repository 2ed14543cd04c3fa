/*
 * Implements the row that leads from one settings object to a child of it. The row keeps only the
 * key path; the child is looked up at each selection, so the page opens on the object found there
 * at that moment.
 */
#include "knobworks/KWSDrillDownRow.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSLog.h"
#include "knobworks/KWSettingsController.h"
#include "toolkit/TKSettings.h"

#include <utility>

std::shared_ptr<KWSDrillDownRow>
KWSDrillDownRow::rowWithTitleChildSettingsKeyPath(std::string title, std::string childSettingsKeyPath) {
    return std::make_shared<KWSDrillDownRow>(std::move(title), std::move(childSettingsKeyPath));
}

KWSDrillDownRow::KWSDrillDownRow(std::string title, std::string childSettingsKeyPath)
    : KWSRow(std::move(title), ""), _childSettingsKeyPath(std::move(childSettingsKeyPath)) {
    KS_PARAMETER_ASSERT(!_childSettingsKeyPath.empty());
}

std::shared_ptr<KWSDrillDownRow> KWSDrillDownRow::staticImage(std::shared_ptr<TKImage> image) {
    _staticImage = std::move(image);
    return sharedFromThis<KWSDrillDownRow>();
}

std::shared_ptr<TKSettings>
KWSDrillDownRow::childSettings(const std::shared_ptr<TKSettings>& settings) const {
    // A null settings object takes the same way as a key path without settings: both give a null
    // child and an entry in the log.
    std::shared_ptr<TKSettings> child =
        settings ? settings->valueForKeyPath(_childSettingsKeyPath).objectValueAs<TKSettings>() : nullptr;
    if (!child) {
        KWSLog().error("Row \"%s\" leads to no settings at \"%s\"", title(), _childSettingsKeyPath);
    }
    return child;
}

// The base was given an empty key path, so there is nothing to read; the settings argument is
// ignored.
Value KWSDrillDownRow::value(const std::shared_ptr<TKSettings>&) const {
    return Value();
}

std::shared_ptr<TKImage> KWSDrillDownRow::displayedImage() const {
    return _staticImage;
}

bool KWSDrillDownRow::performSelectionInController(KWSettingsController& controller,
                                                   const std::shared_ptr<TKSettings>& settings) {
    std::shared_ptr<TKSettings> child = childSettings(settings);
    // childSettings has already logged the failure, so the selection just answers false and the
    // controller is left as it was.
    if (!child) {
        return false;
    }
    // The row's title goes along with the child to the controller.
    controller.pushModuleOfSettings(std::move(child), title());
    return true;
}

std::string KWSDrillDownRow::textForValue(const Value&) const {
    // The way in, where other rows show their value.
    return "\u203A";
}
