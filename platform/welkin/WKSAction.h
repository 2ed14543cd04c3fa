#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class WKSActionResponse;

// Something one side of a scene asks the other to do, carried in a scene
// transition context or sent on its own. An action may expect an answer: it
// is then made with a response handler, which runs once, with the first
// response sent. An action is valid from its making until it is answered or
// invalidated; invalidating does not answer it. Kinds of action derive from
// this class.
//
// Actions are answered wherever the other side runs: sendResponse, invalidate
// and isValid are safe from any thread, and the handler runs on the thread
// that sends the response.
class WKSAction : public Object, public SWDescriptionProviding, public SWInvalidatable {
public:
    using ResponseHandler = std::function<void(const std::shared_ptr<const WKSActionResponse>& response)>;

    // An action that expects no answer.
    WKSAction();
    // `responseHandler` must be given.
    explicit WKSAction(ResponseHandler responseHandler);

    // Unique within the process, in the order actions are made.
    std::uint64_t identifier() const { return _identifier; }
    bool expectsResponse() const { return _expectsResponse; }
    bool isValid() const;

    // Answers the action: runs the response handler, if any, with `response`
    // (which must be given) and ends the action. Answering an action that is
    // no longer valid does nothing and answers false.
    bool sendResponse(std::shared_ptr<const WKSActionResponse> response);
    // Ends the action without an answer; the handler never runs. Harmless twice.
    void invalidate() override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    // Runs once, when the action stops being valid (answered or
    // invalidated), after the handler; kinds of action release what they
    // hold for it here (timers).
    virtual void actionDidEnd() {}

private:
    // Takes the action out of service; the handler when this call ended it
    // (nullptr otherwise) and whether it did.
    bool end(ResponseHandler& handler);

    const std::uint64_t _identifier;
    const bool _expectsResponse;
    mutable std::mutex _lock;
    bool _valid = true;
    ResponseHandler _responseHandler;
};
