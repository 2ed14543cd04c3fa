#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

// One named piece of work for an event queue (SWEventQueue). The queue runs
// it when its turn comes; `execute` runs it at once, outside any queue and
// whatever locks are held.
class SWEventQueueEvent : public Object, public SWDescriptionProviding {
public:
    using Handler = std::function<void()>;

    SWEventQueueEvent(std::string name, Handler handler);
    static std::shared_ptr<SWEventQueueEvent> eventWithNameHandler(std::string name, Handler handler);

    const std::string& name() const { return _name; }

    // Runs the handler now, on the calling thread.
    void execute();

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    std::string _name;
    Handler _handler;
};
