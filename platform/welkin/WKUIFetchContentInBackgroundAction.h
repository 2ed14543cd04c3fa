#pragma once

#include "welkin/WKSAction.h"
#include "welkin/WKSActionResponse.h"

#include <cstdint>

// How an application's background fetch went: 0 new data, 1 no new data,
// 2 failed.
class WKUIFetchContentInBackgroundActionResponse final : public WKSActionResponse {
public:
    explicit WKUIFetchContentInBackgroundActionResponse(std::uint64_t result) : _result(result) {}

    std::uint64_t result() const { return _result; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<WKUIFetchContentInBackgroundActionResponse: 0x...; result = 1>"
    std::string description() const override;

private:
    const std::uint64_t _result;
};

// The host asks an application, launched or resumed in the background, to
// fetch new content; it answers with a WKUIFetchContentInBackgroundActionResponse.
class WKUIFetchContentInBackgroundAction final : public WKSAction {
public:
    explicit WKUIFetchContentInBackgroundAction(ResponseHandler responseHandler)
        : WKSAction(std::move(responseHandler)) {}
};
