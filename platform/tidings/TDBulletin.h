#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The sound a bulletin plays: a system sound by number.
struct TDSound {
    std::uint32_t systemSoundID = 0;
    bool operator==(const TDSound&) const = default;
};

// One notification of an application as the bulletin server delivers it. The
// server hands the same object to every observer; observers do not change it.
struct TDBulletin final : public Object {
    std::string bulletinID;
    // The application's bundle identifier.
    std::string sectionID;
    std::string title;
    std::string subtitle;
    std::string message;
    std::optional<TDSound> sound;
    // How many times the bulletin alerts again while the device stays locked.
    unsigned realertCount = 0;
};

using TDBulletinRef = std::shared_ptr<const TDBulletin>;
