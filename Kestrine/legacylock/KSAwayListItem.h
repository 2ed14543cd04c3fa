#pragma once

#include "legacylock/KSAwayListCellButtonHandler.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TKImage;

// The model of one row of the legacy lock screen's notification list. Items
// compare by identity, so an item can key the list's caches. The list stamps
// `timestamp` on each addition or change and keeps `isNewItem` for the row's
// fade-in. Subclasses give the real answers; these are the defaults. Main
// thread, except where a subclass says otherwise.
class KSAwayListItem : public Object, public KSAwayListCellButtonHandler {
public:
    using Completion = std::function<void()>;

    const std::optional<Date>& timestamp() const { return _timestamp; }
    void setTimestamp(std::optional<Date> timestamp) { _timestamp = timestamp; }
    bool isNewItem() const { return _isNewItem; }
    void setIsNewItem(bool isNew) { _isNewItem = isNew; }
    // The row's action button title; none means no button.
    const std::optional<std::string>& buttonLabel() const { return _buttonLabel; }
    void setButtonLabel(std::optional<std::string> label) { _buttonLabel = std::move(label); }

    // Ordering: critical items first, then the latest sort date.
    virtual Date sortDate() const { return Date::distantPast(); }
    virtual bool isCritical() const { return false; }
    virtual bool inertWhenLocked() const { return false; }
    virtual bool overridesQuietMode() const { return false; }
    virtual bool overridesPocketMode() const { return false; }
    virtual bool shouldPlayLightsAndSirens() const { return true; }
    virtual bool canBeRemovedByUnlock() const { return true; }
    virtual bool canBeRemovedByNotificationCenterPresentation() const { return false; }
    virtual bool wantsHighlightOnInsert() const { return false; }
    virtual std::shared_ptr<TKImage> iconImage() const { return nullptr; }
    // Runs the completion at once.
    virtual void prepareWithCompletion(Completion completion);

    void buttonPressed() override {}

private:
    std::optional<Date> _timestamp;
    bool _isNewItem = false;
    std::optional<std::string> _buttonLabel;
};

// The list's order: whether `a` belongs above `b`.
bool KSAwayListItemSortsBefore(const KSAwayListItem& a, const KSAwayListItem& b);
// The home-screen icon of an application in the list's icon format, or
// nullptr before the icon model exists or without such an icon.
std::shared_ptr<TKImage> KSAwayListItemIconForBundleIdentifier(const std::string& bundleIdentifier);
