#pragma once

#include "base/KSServiceGroup.h"

class KSFakeDuolo;
class KSTestDataProvider;

// The testing services (testing/), reached through KSShellServices::current().testing(): their
// accessors and their slots. The lock, and the order the services are made and dropped in, are the
// ones all the groups share (KSServiceSlots).
class KSTestingServices : public KSServiceGroup {
public:
    KSTestingServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSFakeDuolo> fakeDuolo();
    std::shared_ptr<KSFakeDuolo> fakeDuoloIfExists() const { return _existing(_fakeDuolo); }
    std::shared_ptr<KSTestDataProvider> testDataProvider();
    std::shared_ptr<KSTestDataProvider> testDataProviderIfExists() const {
        return _existing(_testDataProvider);
    }

private:
    std::shared_ptr<KSFakeDuolo> _fakeDuolo;
    std::shared_ptr<KSTestDataProvider> _testDataProvider;
};
