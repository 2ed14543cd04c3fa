#pragma once

#include "kestrineservices/KSSRequestLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Every request the shell serves on its message ports, with its layout: the
// one list both the shell's request tables and its clients build on, so a
// request is checked against the layout its clients encode.
class KSSRequestCatalogue {
public:
    struct Entry {
        std::string_view name;
        KSSRequestLayout layout;
    };

    // In id order, every port's requests.
    static std::span<const Entry> entries();
    // None for an id that names no request.
    static const Entry* entryForMessageID(std::int32_t messageID);
    static const Entry* entryForName(std::string_view name);
};
