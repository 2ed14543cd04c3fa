#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One attempt to prove who the user is: a passcode, or a fingerprint that the
// device's biometric matcher judges. The handler hears once whether it
// succeeded. The passcode is a secret: the request never shows it in its
// description, and the authentication controller wipes it once judged.
class KSFAuthenticationRequest final : public Object {
public:
    using Handler = std::function<void(bool success)>;

    enum class Type : std::int32_t { Passcode = 0, Tessel = 1 };
    // Who asks: 0 the shell for its own lock screen, 1 another process.
    using Source = std::int32_t;

    static std::shared_ptr<KSFAuthenticationRequest> forPasscode(std::string passcode, Source source,
                                                                 Handler handler);
    static std::shared_ptr<KSFAuthenticationRequest> forTesselWithSource(Source source, Handler handler);

    KSFAuthenticationRequest(Type type, std::string passcode, Source source, Handler handler);
    ~KSFAuthenticationRequest() override;

    Type type() const { return _type; }
    Source source() const { return _source; }
    const std::string& passcode() const { return _passcode; }
    // Overwrites the passcode's bytes and forgets it.
    void wipePasscode();
    // Calls the handler once; later calls do nothing.
    void finish(bool success);

    // "<KSFAuthenticationRequest: 0x...; type = passcode; source = 0>"
    std::string description() const override;

private:
    const Type _type;
    std::string _passcode;
    const Source _source;
    Handler _handler;
};
