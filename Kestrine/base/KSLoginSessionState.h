#pragma once

// Whether the shell runs the login session of a shared device, where there is
// no home screen; the shell registers it when it starts. Without it the
// session is an ordinary one.
class KSLoginSessionState {
public:
    virtual ~KSLoginSessionState() = default;

    virtual bool isLoginSession() = 0;
};
