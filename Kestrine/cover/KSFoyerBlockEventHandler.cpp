#include "cover/KSFoyerBlockEventHandler.h"

#include <utility>

KSFoyerBlockEventHandler::KSFoyerBlockEventHandler(Block buttonPredicate, Block eventBlock)
    : _buttonPredicate(std::move(buttonPredicate)), _eventBlock(std::move(eventBlock)) {}

bool KSFoyerBlockEventHandler::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    return _eventBlock && _eventBlock(event);
}

bool KSFoyerBlockEventHandler::wouldHandleButtonEvent(
    const std::shared_ptr<const KSFoyerEvent>& event) const {
    return _buttonPredicate && _buttonPredicate(event);
}
