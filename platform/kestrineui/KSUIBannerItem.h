#pragma once

#include "kestrineui/KSUISound.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSUIBannerContext;

// What a banner action runs: given the banner's context and an optional
// object of the caller's.
using KSUIBannerActionBlock = std::function<void(const std::shared_ptr<KSUIBannerContext>& context,
                                                 const std::shared_ptr<Object>& argument)>;

// One of the choices a banner offers beside its default action.
class KSUIBannerAction final : public Object {
public:
    KSUIBannerAction(std::string title, KSUIBannerActionBlock actionBlock)
        : _title(std::move(title)), _actionBlock(std::move(actionBlock)) {}

    const std::string& title() const { return _title; }
    const KSUIBannerActionBlock& actionBlock() const { return _actionBlock; }

private:
    std::string _title;
    KSUIBannerActionBlock _actionBlock;
};

// What one banner shows and does. Sources make them; a banner target shows
// them one at a time. The defaults: no action, no sub-actions, no sound, not
// sticky, the default priority, not shown over the voice assistant.
class KSUIBannerItem : public Object {
public:
    static constexpr std::int64_t kDefaultPriority = 0;

    virtual KSUIBannerActionBlock action() const { return nullptr; }
    virtual std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const { return {}; }
    virtual std::shared_ptr<KSUISound> sound() const { return nullptr; }
    // A sticky banner stays until something takes it down.
    virtual bool isSticky() const { return false; }
    // Among the waiting items of several sources, the highest goes first.
    virtual std::int64_t priority() const { return kDefaultPriority; }
    // The banner may stay up while the voice assistant shows.
    virtual bool canShowInAssistant() const { return false; }
};
