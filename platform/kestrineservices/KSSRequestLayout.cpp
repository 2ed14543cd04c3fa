/*
 * Derives a request's sizes and offsets from its list of encodings, so that encoding and checking
 * agree on where fields stand. fixedSize builds on inlineOffset, which depends on descriptorCount
 * through isComplex; nothing is cached.
 */
#include "kestrineservices/KSSRequestLayout.h"

#include <algorithm>
#include <utility>

KSSRequestLayout::KSSRequestLayout(std::int32_t messageID, std::vector<KSSMessageEncoding> arguments,
                                   bool takesAuditToken)
    : _messageID(messageID), _arguments(std::move(arguments)), _takesAuditToken(takesAuditToken) {}

std::size_t KSSRequestLayout::inlineSize(KSSMessageEncoding encoding) {
    switch (encoding) {
    case KSSMessageEncoding::Double:
    case KSSMessageEncoding::String:
        return 8;
    case KSSMessageEncoding::Port:
        return 0;
    default:
        // Data keeps a four-byte length in line besides its descriptor, and a UInt8 takes a full
        // word.
        return 4;
    }
}

std::size_t KSSRequestLayout::descriptorCount() const {
    return static_cast<std::size_t>(std::count_if(_arguments.begin(), _arguments.end(), [](KSSMessageEncoding e) {
        return e == KSSMessageEncoding::Port || e == KSSMessageEncoding::Data;
    }));
}

std::size_t KSSRequestLayout::stringCount() const {
    return static_cast<std::size_t>(std::count(_arguments.begin(), _arguments.end(), KSSMessageEncoding::String));
}

std::size_t KSSRequestLayout::inlineOffset() const {
    std::size_t offset = kHeaderSize;
    if (isComplex()) {
        offset += kDescriptorCountSize;
        // {UInt8, Int32, Double, Port} gives 24 + 4 + 12 = 40 here, and a fixedSize of 40 + 8 + 16
        // = 64.
        for (KSSMessageEncoding encoding : _arguments) {
            if (encoding == KSSMessageEncoding::Port) {
                offset += kPortDescriptorSize;
            } else if (encoding == KSSMessageEncoding::Data) {
                offset += kOutOfLineDescriptorSize;
            }
        }
    }
    return offset;
}

std::size_t KSSRequestLayout::fixedSize() const {
    // Stays 0 for a request with only ports, as their values live in the descriptors.
    std::size_t inlineBytes = 0;
    for (KSSMessageEncoding encoding : _arguments) {
        inlineBytes += inlineSize(encoding);
    }
    // A request without in-line arguments has no NDR record.
    return inlineOffset() + (inlineBytes > 0 ? kNDRSize + inlineBytes : 0);
}
