#pragma once

#include "foundation/Object.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDSectionInfo.h"

#include <cstdint>
#include <memory>
#include <string>

class DispatchQueue;

// A source of bulletins for one section, registered through a data-provider
// connection.
class TDRemoteDataProvider {
public:
    virtual ~TDRemoteDataProvider() = default;
    virtual std::string sectionIdentifier() const = 0;
    // The section's settings until the person changes them.
    virtual TDSectionInfo defaultSectionInfo() const = 0;
};

// What a registered data provider publishes through: bulletins of its own
// section only. Made by the connection.
class TDDataProviderProxy final : public Object {
public:
    explicit TDDataProviderProxy(std::string sectionIdentifier) : _sectionIdentifier(std::move(sectionIdentifier)) {}

    const std::string& sectionIdentifier() const { return _sectionIdentifier; }
    // Held by the server until it allows publication.
    void addBulletin(const TDBulletinRef& bulletin, std::uint64_t feeds);
    void withdrawBulletinWithID(const std::string& bulletinID);

private:
    std::string _sectionIdentifier;
};

// A named connection of data providers to the bulletin server of this
// process, served on its own serial queue. The server must run first.
class TDDataProviderConnection final : public Object {
public:
    TDDataProviderConnection(std::string serviceName, std::shared_ptr<DispatchQueue> queue);

    const std::string& serviceName() const { return _serviceName; }
    const std::shared_ptr<DispatchQueue>& queue() const { return _queue; }
    // The provider's proxy; none when the server does not run or the
    // section already has a provider.
    std::shared_ptr<TDDataProviderProxy> addDataProvider(const std::shared_ptr<TDRemoteDataProvider>& provider);

private:
    std::string _serviceName;
    std::shared_ptr<DispatchQueue> _queue;
};
