#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSApplication;

// Keeps an application counted as active for as long as the assertion
// lives, under the name of whoever holds it: the first assertion on an
// application activates it, releasing the last one deactivates it. There is
// no other way to end one. Main thread only.
class KSApplicationActivationAssertion final : public Object {
public:
    // `application` must be given.
    KSApplicationActivationAssertion(std::shared_ptr<KSApplication> application, std::string name);
    ~KSApplicationActivationAssertion() override;
    KSApplicationActivationAssertion(const KSApplicationActivationAssertion&) = delete;
    KSApplicationActivationAssertion& operator=(const KSApplicationActivationAssertion&) = delete;

    const std::shared_ptr<KSApplication>& application() const { return _app; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    std::string description() const override;

private:
    const std::shared_ptr<KSApplication> _app;
    std::string _name;
};
