/*
 * Keeps the list of presented render overlays and mirrors it to a property list, so that a later
 * run can show them again. Construction turns the file's entries back into overlays, each paired
 * with a dismiss action. After that the overlays report presenting, freezing and dismissing
 * through the underscore methods, and these reports rewrite the whole file. The end of a dismissal
 * only trims the lists in memory, because the file is meant to lose the overlay when its dismissal
 * begins.
 */
#include "rearward/RWSRenderOverlayRegistry.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSBacklight.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayRenderOverlayDismissAction.h"
#include "rearward/RWSRecordRequest.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <ranges>
#include <utility>

std::shared_ptr<RWSRenderOverlayRegistry> RWSRenderOverlayRegistry::sharedInstance() {
    return SharedInstance<RWSRenderOverlayRegistry>::get(
        [] { return std::make_shared<RWSRenderOverlayRegistry>(); });
}

std::shared_ptr<RWSRenderOverlayRegistry> RWSRenderOverlayRegistry::sharedInstanceIfExists() {
    return SharedInstance<RWSRenderOverlayRegistry>::ifExists();
}

std::string RWSRenderOverlayRegistry::storePath() {
    return FileManager::join(FileManager::libraryDirectory(), "Rearward/RenderOverlays.plist");
}

RWSRenderOverlayRegistry::RWSRenderOverlayRegistry() {
    KS_ASSERT_MAIN_THREAD();
    _restore();
}

void RWSRenderOverlayRegistry::_restore() {
    const std::string path = storePath();
    if (!FileManager::fileExists(path)) {
        return;
    }
    const PropertyList::ReadResult read = PropertyList::readFile(path, StoredFileKind::PreferenceDomain);
    if (!read || !read.value.isArray()) {
        const std::string reason = read ? "not a list of overlays" : read.error->message;
        // The unreadable file is moved away because the next _save writes to this same path and
        // would replace it.
        const std::optional<std::string> asideName = FileManager::moveAside(path);
        RWLogDisplay().error("Ignoring the kept render overlays in %@ (%@); kept aside as %@", path, reason,
                             asideName.value_or("(nothing)"));
        return;
    }
    const std::vector<std::shared_ptr<WKSDisplay>> displays = WKDisplayManager::sharedInstance()->displays();
    bool droppedAny = false;
    for (const Value& form : read.value.arrayValue()) {
        const std::optional<RWSDisplayRenderOverlayDescriptor> descriptor =
            RWSDisplayRenderOverlayDescriptor::withValueForm(form, displays);
        if (!descriptor) {
            RWLogDisplay().error(
                "Dropping a kept render overlay that is damaged or whose display is gone: %@", form);
            droppedAny = true;
            // One bad entry does not cost the others: the loop goes on and the good ones are still
            // shown.
            continue;
        }
        auto overlay = std::make_shared<RWSDisplayRenderOverlay>(*descriptor);
        overlay->_restoreFrozen(form["frozen"].boolValue());
        RWLogDisplay().info("Showing again %@, kept from the last run", overlay);
        RWSRecordRequest("overlayRestore", overlay->valueForm());
        // Added to the list directly and not through _overlayDidPresent, which would write the
        // file once for each restored entry.
        _overlays.push_back(overlay);
        _restoredDismissActions.push_back(std::make_shared<RWSDisplayRenderOverlayDismissAction>(overlay));
    }
    // The file is rewritten only if an entry was dropped, so that the next run does not meet the
    // same bad entry again. Of three entries with one damaged, the other two are written back.
    if (droppedAny) {
        _save();
    }
}

// Writes the complete list, oldest first, and not just the change. A failed write is logged and
// leaves the list in memory as it is, so the next change tries again with everything.
void RWSRenderOverlayRegistry::_save() const {
    Value kept = Value::array({});
    for (const std::shared_ptr<RWSDisplayRenderOverlay>& overlay : _overlays) {
        // An overlay on its way out is skipped, so a restart in the middle of its dismissal does
        // not bring it back.
        if (!overlay->isDismissing()) {
            kept.append(overlay->valueForm());
        }
    }
    if (std::optional<PropertyList::Error> error =
            PropertyList::writeFile(kept, storePath(), PropertyList::Format::XML)) {
        RWLogDisplay().error("Could not keep the render overlays in %@: %@", storePath(), error->message);
    }
}

std::shared_ptr<RWSDisplayRenderOverlay>
RWSRenderOverlayRegistry::existingOverlayForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    KS_ASSERT_MAIN_THREAD();
    if (!display) {
        return nullptr;
    }
    // Searched newest first, so if two overlays are on one display the later one is answered, and
    // the earlier one once the later is dismissing.
    for (const std::shared_ptr<RWSDisplayRenderOverlay>& overlay : std::views::reverse(_overlays)) {
        if (!overlay->isDismissing() && overlay->display()->isEqual(*display)) {
            return overlay;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>>
RWSRenderOverlayRegistry::pendingDismissActions() const {
    KS_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>> pending;
    // Only restored overlays have an action here. An action stays in the list until its overlay's
    // dismissal has finished, so those already dismissing are filtered out.
    for (const std::shared_ptr<RWSDisplayRenderOverlayDismissAction>& action : _restoredDismissActions) {
        if (!action->overlay()->isDismissing()) {
            pending.push_back(action);
        }
    }
    return pending;
}

bool RWSRenderOverlayRegistry::locksBacklight() const {
    KS_ASSERT_MAIN_THREAD();
    // An overlay that is still being dismissed counts as well: its lock lasts until
    // _overlayDidFinishDismissal takes it off the list.
    return std::ranges::any_of(_overlays, [](const std::shared_ptr<RWSDisplayRenderOverlay>& overlay) {
        return overlay->descriptor().isBacklightLocked();
    });
}

Value RWSRenderOverlayRegistry::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    Value form = Value::array({});
    for (const std::shared_ptr<RWSDisplayRenderOverlay>& overlay : _overlays) {
        Value overlayForm = overlay->valueForm();
        overlayForm.set("dismissing", overlay->isDismissing());
        form.append(std::move(overlayForm));
    }
    return form;
}

void RWSRenderOverlayRegistry::_overlayDidPresent(const std::shared_ptr<RWSDisplayRenderOverlay>& overlay) {
    _overlays.push_back(overlay);
    _save();
}

void RWSRenderOverlayRegistry::_overlayDidFreeze() {
    _save();
}

void RWSRenderOverlayRegistry::_overlayWillDismiss() {
    // The overlay must already answer isDismissing() with true at this point, or _save would keep
    // it in the file.
    _save();
}

// The pointer serves only to find the overlay by identity and is not dereferenced.
void RWSRenderOverlayRegistry::_overlayDidFinishDismissal(const RWSDisplayRenderOverlay* overlay) {
    // Read before the overlay is removed, since the end of the lock shows only as a change from
    // true to false. With two locking overlays, removing the first leaves the answer true and the
    // backlight is not told; removing the second tells it.
    const bool wasLocking = locksBacklight();
    std::erase_if(_overlays, [overlay](const auto& presented) { return presented.get() == overlay; });
    std::erase_if(_restoredDismissActions,
                  [overlay](const auto& action) { return action->overlay().get() == overlay; });
    if (wasLocking && !locksBacklight()) {
        if (std::shared_ptr<RWSBacklight> backlight = RWSBacklight::sharedInstanceIfExists()) {
            backlight->_backlightLockDidEnd();
        }
    }
}
