#pragma once

#include "welkin/WKSAction.h"
#include "welkin/WKSActionResponse.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class DispatchQueue;

// The application's answer to a system-navigation action: the way it was
// asked to go (back to where the user came from, or out through the link's
// web address). An error code other than 0 says the user never took it.
class TKSystemNavigationActionResponse final : public WKSActionResponse {
public:
    // The response info's settings.
    static constexpr std::uint64_t kBackSetting = 1;
    static constexpr std::uint64_t kEscapeSetting = 2;

    TKSystemNavigationActionResponse(bool back, bool escape, std::int64_t errorCode = 0)
        : WKSActionResponse(errorCode), _back(back), _escape(escape) {}

    bool boolForSetting(std::uint64_t setting) const {
        return setting == kBackSetting ? _back : setting == kEscapeSetting && _escape;
    }

private:
    const bool _back;
    const bool _escape;
};

// Offers an application coming to the front a way back, shown in its status
// bar: destination 0 is where the user came from (a title and a bundle
// identifier), destination 1, when present, a link's web address. The
// application answers when the user takes one; the answer reaches the
// handler on the queue the action was made with.
class TKSystemNavigationAction final : public WKSAction {
public:
    static constexpr std::uint64_t kDestinationPrevious = 0;
    static constexpr std::uint64_t kDestinationLink = 1;

    struct DestinationContext {
        std::string title;
        std::string bundleIdentifier;
        std::string url;
    };
    using Destinations = std::map<std::uint64_t, DestinationContext>;
    using Handler = std::function<void(const std::shared_ptr<const TKSystemNavigationActionResponse>& response)>;

    // `queue` and `handler` must be given.
    TKSystemNavigationAction(Destinations destinations, std::shared_ptr<DispatchQueue> queue, Handler handler);

    const Destinations& destinations() const { return _destinations; }
    // Empty for a destination the action does not offer.
    std::string titleForDestination(std::uint64_t destination) const;
    std::string bundleIdForDestination(std::uint64_t destination) const;
    std::string URLForDestination(std::uint64_t destination) const;

    // The application's side: the user took `destination`. False when the
    // action does not offer it or was already answered.
    bool sendResponseForDestination(std::uint64_t destination);

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const DestinationContext* _destination(std::uint64_t destination) const;

    const Destinations _destinations;
};
