#pragma once

#include <string_view>

// The identifiers of the actions the messages application's notifications
// carry.

// The reply to a message, which the messages application answers in its
// own view of the notification, never in a plain text field.
extern const std::string_view QJTDActionIdentifierReply;
