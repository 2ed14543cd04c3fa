#pragma once

#include <memory>

class KWSModule;

// What a settings object is asked for the editing module of its class: the
// settings controller opens the root's module first and, for a drill-down row,
// the module of the child it leads to. A settings class answers with its
// class-level settingsControllerModule(), built anew on each call, or nullptr
// when the class has none (it is then shown as an empty page).
class KWSModuleProvider {
public:
    virtual ~KWSModuleProvider() = default;

    virtual std::shared_ptr<KWSModule> classSettingsControllerModule() const = 0;
};
