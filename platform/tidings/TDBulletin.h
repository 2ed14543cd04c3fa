#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The sound a bulletin plays: a system sound by number.
struct TDSound {
    std::uint32_t systemSoundID = 0;
    bool operator==(const TDSound&) const = default;
};

// Something the user can do with a bulletin (open it, answer it). The
// handler, given by whoever made the bulletin, carries it out for an origin
// (where the user chose it) and answers whether it did anything.
struct TDBulletinAction {
    enum ActivationMode : std::int64_t { ActivationModeForeground = 0, ActivationModeBackground = 1 };

    std::string identifier;
    ActivationMode activationMode = ActivationModeForeground;
    // The action may run while the device is passcode-locked.
    bool canBypassPinLock = false;
    // The user must prove who they are before it runs.
    bool authenticationRequired = false;
    // Carried out by a lock-screen plug-in rather than the application.
    bool pluginAction = false;
    std::function<bool(std::int64_t origin)> handler;
};

// One notification of an application as the bulletin server delivers it. The
// server hands the same object to every observer; observers do not change it.
struct TDBulletin final : public Object {
    using ActionBlock = std::function<bool()>;

    std::string bulletinID;
    // The application's bundle identifier.
    std::string sectionID;
    std::string title;
    std::string subtitle;
    std::string message;
    std::optional<TDSound> sound;
    // How many times the bulletin alerts again while the device stays locked.
    unsigned realertCount = 0;
    std::optional<TDBulletinAction> defaultAction;
    std::optional<TDBulletinAction> alternateAction;

    // The block that carries `action` out for `origin`; empty when the action has no handler.
    static ActionBlock actionBlockForActionWithOrigin(const TDBulletinAction& action, std::int64_t origin) {
        if (!action.handler) return {};
        return [handler = action.handler, origin] { return handler(origin); };
    }
};

using TDBulletinRef = std::shared_ptr<const TDBulletin>;
