#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>

class WKApplicationProcess;

// Keeps an application process running in the background while it is valid:
// a process held by an assertion does not suspend, and a suspended one
// resumes. It ends when invalidated or dropped, whichever comes first; the
// process then suspends after its usual delay unless something else holds
// it. It does not keep the process object alive. Safe from any thread.
class WKProcessAssertion : public Object, public SWInvalidatable, public SWDescriptionProviding {
public:
    // Takes the assertion at once; the reason names it in descriptions ("Background Content Fetching (3)").
    WKProcessAssertion(const std::shared_ptr<WKApplicationProcess>& process, std::string reason);
    ~WKProcessAssertion() override;
    WKProcessAssertion(const WKProcessAssertion&) = delete;
    WKProcessAssertion& operator=(const WKProcessAssertion&) = delete;

    const std::string& reason() const { return _reason; }
    // nullptr once the process object is gone.
    std::shared_ptr<WKApplicationProcess> process() const { return _process.lock(); }
    bool isValid() const;

    void invalidate() override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const std::weak_ptr<WKApplicationProcess> _process;
    const std::string _reason;
    mutable std::mutex _mutex;
    bool _valid = true;
};
