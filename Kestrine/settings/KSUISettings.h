#pragma once

#include "knobworks/KWSModuleProvider.h"
#include "toolkit/TKSettings.h"

#include <memory>
#include <vector>

class KWSButtonRow;
class KWSModule;
class Notification;

// The base of every tunable settings class of the shell. Besides what the
// toolkit's settings give (values, children, archives, observers), it lets a
// consumer hear changes only while prototyping is enabled:
// addKeyObserverIfPrototyping registers an observer with the settings while
// prototyping is enabled and remembers it (weakly) either way, and when the
// prototype controller announces that prototyping was switched on or off, the
// remembered observers are registered or unregistered accordingly.
//
// That announcement is heard only by objects whose setDefaultValues reaches
// this class's: a class either calls its superclass's setDefaultValues first
// and then sets its own values, or sets its own without calling it. On
// objects of the second kind an observer added while prototyping was off stays
// unregistered until the process restarts.
//
// The remembered observers are bookkeeping, not settings: they are never
// archived, and archive entries under their names are ignored like any key
// that names no setting.
//
// Every concrete settings class derives through KSUISettingsSubclass, which
// answers the settings window with the class's settingsControllerModule().
// Main thread only.
class KSUISettings : public TKSettings, public KWSModuleProvider {
public:
    // The editing module of the class, built anew on each call; none here.
    static std::shared_ptr<KWSModule> settingsControllerModule() { return nullptr; }

    // After the toolkit's defaults, starts following the prototyping
    // announcements (once per object).
    void setDefaultValues() override;

    void addKeyObserverIfPrototyping(const std::shared_ptr<TKSettingsKeyObserver>& observer);
    void addKeyPathObserverIfPrototyping(const std::shared_ptr<TKSettingsKeyPathObserver>& observer);
    // Also forget the observer, so that a later change of prototyping does not
    // register it again.
    void removeKeyObserver(const TKSettingsKeyObserver* observer) override;
    void removeKeyPathObserver(const TKSettingsKeyPathObserver* observer) override;

protected:
    KSUISettings() = default;

    // The "Restore Defaults" row that ends most modules: restores the defaults
    // of the settings object whose module holds it, over its whole subtree.
    static std::shared_ptr<KWSButtonRow> restoreDefaultsRow();

private:
    template <class Observer> using ManagedObservers = std::vector<std::weak_ptr<Observer>>;

    // Whether prototyping is enabled as far as `observer` is concerned: the
    // prototype controller answers for itself (it registers while it is being
    // made), everyone else asks the shared controller.
    template <class Observer> static bool _isPrototypingEnabled(const Observer* observer);
    void _prototypingIsAllowedSettingChanged(const Notification& notification);

    ManagedObservers<TKSettingsKeyObserver> _managedkeyObservers;
    ManagedObservers<TKSettingsKeyPathObserver> _managedKeyPathObservers;
    bool _followsPrototypingChanges = false;
};
