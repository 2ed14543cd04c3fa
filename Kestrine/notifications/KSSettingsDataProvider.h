#pragma once

#include "foundation/Object.h"
#include "tidings/TDDataProvider.h"

#include <memory>

// The settings application's section of the bulletin server: registered so
// that the section exists, hidden from the settings list, and never
// publishing. Made once at start-up through the application object's
// data-provider connection. Main thread.
class KSSettingsDataProvider final : public Object, public TDRemoteDataProvider {
public:
    static std::shared_ptr<KSSettingsDataProvider> create();

    std::string sectionIdentifier() const override;
    TDSectionInfo defaultSectionInfo() const override;
    // None when there was no connection to register through.
    const std::shared_ptr<TDDataProviderProxy>& dataProviderProxy() const { return _dataProviderProxy; }

private:
    std::shared_ptr<TDDataProviderProxy> _dataProviderProxy;
};
