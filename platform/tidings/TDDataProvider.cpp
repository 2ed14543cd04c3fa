/*
 * Forwards a data provider's registration, bulletins and withdrawals to the shared bulletin
 * server, with the proxy passed along so that the server can check the section.
 */
#include "tidings/TDDataProvider.h"

#include "tidings/TDBulletinServer.h"

void TDDataProviderProxy::addBulletin(const TDBulletinRef& bulletin, std::uint64_t feeds) {
    TDBulletinServer::sharedInstance()->publishBulletinFromProvider(*this, bulletin, feeds);
}

void TDDataProviderProxy::withdrawBulletinWithID(const std::string& bulletinID) {
    TDBulletinServer::sharedInstance()->withdrawBulletinFromProvider(*this, bulletinID);
}

TDDataProviderConnection::TDDataProviderConnection(std::string serviceName, std::shared_ptr<DispatchQueue> queue)
    : _serviceName(std::move(serviceName)), _queue(std::move(queue)) {}

std::shared_ptr<TDDataProviderProxy>
TDDataProviderConnection::addDataProvider(const std::shared_ptr<TDRemoteDataProvider>& provider) {
    if (!provider) {
        return nullptr;
    }
    // sharedInstance() may create the server here, but one that has not been run refuses the
    // registration, and that null result is passed on.
    return TDBulletinServer::sharedInstance()->registerDataProvider(_serviceName, provider->sectionIdentifier(),
                                                                    provider->defaultSectionInfo());
}
