/*
 * Defines the one shared copy of the reply action's identifier.
 */
#include "quipjot/QJTDActionIdentifiers.h"

const std::string_view QJTDActionIdentifierReply = "com.orvane.messages.notification.reply";
