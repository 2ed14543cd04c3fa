#pragma once

#include "foundation/Object.h"
#include "tidings/TDBulletin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Something to do with a bulletin once it may be shown: the bulletin, the
// feed it arrived on and the work.
class KSBulletinEvent final : public Object {
public:
    static std::shared_ptr<KSBulletinEvent>
    eventForBulletinFeedBlock(TDBulletinRef bulletin, std::uint64_t feed, std::function<void()> block) {
        auto event = std::make_shared<KSBulletinEvent>();
        event->_bulletin = std::move(bulletin);
        event->_feed = feed;
        event->_block = std::move(block);
        return event;
    }

    std::uint64_t feed() const { return _feed; }
    std::string bulletinID() const { return _bulletin ? _bulletin->bulletinID : std::string(); }
    void execute() const {
        if (_block)
            _block();
    }

private:
    TDBulletinRef _bulletin;
    std::uint64_t _feed = 0;
    std::function<void()> _block;
};
