/*
 * Each function forwards to the one shared bulletin server and keeps nothing itself, so callers
 * need hold no server object.
 */
#include "tidings/TDServer.h"

#include "tidings/TDBulletinServer.h"

void TDServerRun() {
    TDBulletinServer::sharedInstance()->run();
}

void TDServerSetDefaultExpirationComponents(const DateComponents& components) {
    TDBulletinServer::sharedInstance()->setDefaultExpirationComponents(components);
}

void TDServerSetAllowsPublication(bool allows) {
    TDBulletinServer::sharedInstance()->setAllowsPublication(allows);
}
