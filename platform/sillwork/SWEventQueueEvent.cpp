#include "sillwork/SWEventQueueEvent.h"

#include "foundation/InternalInconsistencyException.h"

SWEventQueueEvent::SWEventQueueEvent(std::string name, Handler handler)
    : _name(std::move(name)), _handler(std::move(handler)) {
    KS_PARAMETER_ASSERT(_handler != nullptr);
}

std::shared_ptr<SWEventQueueEvent> SWEventQueueEvent::eventWithNameHandler(std::string name,
                                                                           Handler handler) {
    return std::make_shared<SWEventQueueEvent>(std::move(name), std::move(handler));
}

void SWEventQueueEvent::execute() {
    _handler();
}

SWDescriptionBuilder SWEventQueueEvent::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    return builder;
}
