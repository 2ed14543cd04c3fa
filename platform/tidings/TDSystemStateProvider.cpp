/*
 * Forwards states and events to the shared bulletin server while the provider is valid; later ones
 * are dropped, not queued.
 */
#include "tidings/TDSystemStateProvider.h"

#include "tidings/TDBulletinServer.h"

void TDSystemStateProvider::noteChangeOfState(std::uint64_t state, bool newValue) {
    if (_valid) {
        TDBulletinServer::sharedInstance()->noteSystemStateChanged(state, newValue);
    }
}

void TDSystemStateProvider::noteOccurrenceOfEvent(std::uint64_t event) {
    if (_valid) {
        TDBulletinServer::sharedInstance()->noteSystemEventOccurred(event);
    }
}
