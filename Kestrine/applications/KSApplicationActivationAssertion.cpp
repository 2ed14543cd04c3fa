/*
 * Ties one unit of an application's activation count to an object's lifetime: the constructor adds
 * it and the destructor takes it back.
 */
#include "applications/KSApplicationActivationAssertion.h"

#include "applications/KSApplication.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"

KSApplicationActivationAssertion::KSApplicationActivationAssertion(std::shared_ptr<KSApplication> application,
                                                                   std::string name)
    : _app(std::move(application)), _name(std::move(name)) {
    // Comes before the count is touched, since _app is dereferenced on the next lines and again in
    // the destructor and description().
    KS_PARAMETER_ASSERT(_app);
    KS_ASSERT_MAIN_THREAD();
    _app->bumpActivationCountBy(1);
}

KSApplicationActivationAssertion::~KSApplicationActivationAssertion() { _app->bumpActivationCountBy(-1); }

std::string KSApplicationActivationAssertion::description() const {
    return LogFormat::format("<%@: %p; %@; application: %@>", {className(), this, _name, _app->bundleIdentifier()});
}
