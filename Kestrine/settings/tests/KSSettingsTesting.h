#pragma once

#include "base/KSDefaults.h"
#include "core/Kestrine.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSSection.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What the settings tests share: the two switches of prototyping, an
// observer that records what it hears, and rows found by title.

// Whether the system is an internal install (read once, when the platform
// controller is made) and the preference "allowPrototypeSettings".
inline void setPrototypingSwitches(bool internalInstall, bool allowPrototypeSettings) {
    SWPlatform::sharedInstance()->setInternalInstall(internalInstall);
    UserDefaults::forDomain(KSDefaultsDomain)
        ->setObjectForKey(Value(allowPrototypeSettings), "allowPrototypeSettings");
}

class RecordingKeyObserver final : public TKSettingsKeyObserver {
public:
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>&, const std::string& key) override {
        keys.push_back(key);
    }

    std::vector<std::string> keys;
};

// The row of `module` titled `title`; nullptr when none.
inline std::shared_ptr<KWSRow> rowTitled(const KWSModule& module, const std::string& title) {
    for (const auto& section : module.contents()) {
        for (const auto& row : section->rows()) {
            if (row->title() == title) {
                return row;
            }
        }
    }
    return nullptr;
}
