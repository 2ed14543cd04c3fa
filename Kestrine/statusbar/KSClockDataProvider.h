#pragma once

#include "foundation/Object.h"
#include "tidings/TDDataProvider.h"

#include <memory>

// The clock application's section of the bulletin server, through which the
// clock's alarms and timers become the shell's own bulletins. Made once at
// start-up through the application object's data-provider connection; none
// when no clock application is installed. Main thread.
class KSClockDataProvider final : public Object, public TDRemoteDataProvider {
public:
    static std::shared_ptr<KSClockDataProvider> sharedInstance();

    explicit KSClockDataProvider(std::string clockBundleIdentifier);

    std::string sectionIdentifier() const override { return _clockBundleIdentifier; }
    TDSectionInfo defaultSectionInfo() const override;
    // None when there was no connection to register through.
    const std::shared_ptr<TDDataProviderProxy>& dataProviderProxy() const { return _dataProviderProxy; }

private:
    std::string _clockBundleIdentifier;
    std::shared_ptr<TDDataProviderProxy> _dataProviderProxy;
};
