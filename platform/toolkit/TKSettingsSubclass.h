#pragma once

#include "foundation/Value.h"
#include "toolkit/TKSettings.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>

// The step between a settings class and its superclass that gives the class
// its typed factories and copies:
//
//   class KSAnimationSettings
//       : public TKSettingsSubclass<KSAnimationSettings, KSAnimationCurveSettings> { ... };
//
//   auto settings = KSAnimationSettings::withDefaultValues();
//   std::shared_ptr<KSAnimationSettings> adjusted = settings->copy();
template <class Self, class Super = TKSettings> class TKSettingsSubclass : public Super {
    static_assert(std::derived_from<Super, TKSettings>, "a settings class derives from TKSettings");

public:
    // A new object with every child made and every setDefaultValues run, each
    // child's before its parent's.
    static std::shared_ptr<Self> withDefaultValues() {
        auto settings = std::make_shared<Self>();
        settings->applyDefaultValues();
        return settings;
    }

    // A new object with its defaults and then the archive `name` applied; nullptr,
    // with the reason in `error`, when there is no readable archive of that name.
    static std::shared_ptr<Self> settingsFromArchiveFileError(const std::string& name,
                                                              std::string* error = nullptr) {
        std::optional<Value> archive = TKSettings::readArchiveFile(name, error);
        if (!archive) {
            return nullptr;
        }
        auto settings = withDefaultValues();
        settings->applyArchive(*archive);
        return settings;
    }

    std::shared_ptr<Self> copy() const { return std::static_pointer_cast<Self>(TKSettings::copy()); }

private:
    std::shared_ptr<TKSettings> newInstance() const override { return std::make_shared<Self>(); }
};
