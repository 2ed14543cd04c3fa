#pragma once

#include "icons/KSIconModelApplicationDataSource.h"

#include "foundation/Object.h"

#include <memory>

class KSCorvidSessionConfiguration;
class KSPlatformController;

// What the car launcher lays out: the installed applications whose car
// policy supports the car, and the default car layout. Nothing is pinned to
// the first page. Main thread only.
class KSCorvidIconModelApplicationDataSource final : public Object, public KSIconModelApplicationDataSource {
public:
    // The configuration is required; the platform controller defaults to the shared one.
    explicit KSCorvidIconModelApplicationDataSource(
        std::shared_ptr<KSCorvidSessionConfiguration> configuration,
        std::shared_ptr<KSPlatformController> platformController = nullptr);

    std::vector<std::shared_ptr<KSApplication>> allApplications() const override;
    Value defaultIconState() const override;
    std::set<std::string> firstPageLeafIdentifiers() const override { return {}; }

private:
    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    const std::shared_ptr<KSPlatformController> _platformController;
};
