#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

class KSAppStatusBarSettings;
class KSMutableAppStatusBarSettings;

// Asks for settings of the shell's own status bar at a level (0 to 10) while
// it is valid; the status-bar manager merges all of them key by key, higher
// levels over lower ones. In force from the end of the constructor until the
// first invalidate() or destruction. Main thread.
class KSAppStatusBarSettingsAssertion final : public Object,
                                              public SWDescriptionProviding,
                                              public KSShellStatusBarAssertion {
public:
    static constexpr unsigned kMaximumLevel = 10;

    // A level above 10 or missing settings are programming errors.
    KSAppStatusBarSettingsAssertion(const std::shared_ptr<const KSAppStatusBarSettings>& settings, unsigned level,
                                    std::string reason);
    // Sets only the alpha (0.0 hidden, 1.0 shown), never style or legibility.
    KSAppStatusBarSettingsAssertion(bool statusBarHidden, unsigned level, std::string reason);
    ~KSAppStatusBarSettingsAssertion() override;

    const std::shared_ptr<const KSAppStatusBarSettings>& settings() const { return _settings; }
    bool statusBarHidden() const override;
    unsigned level() const override { return _level; }
    const std::string& reason() const override { return _reason; }

    // The block changes a mutable copy of the settings, which then replace
    // them; the manager re-evaluates even when nothing changed.
    void modifySettingsWithBlock(const std::function<void(KSMutableAppStatusBarSettings&)>& block);

    bool isValid() const override { return _valid; }
    // Ends the assertion; calling it again does nothing.
    void invalidate() override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    std::shared_ptr<const KSAppStatusBarSettings> _settings;
    unsigned _level;
    std::string _reason;
    bool _valid = true;
};
