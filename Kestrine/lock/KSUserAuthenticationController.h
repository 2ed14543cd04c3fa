#pragma once

#include "kestrinefoundation/KSFUserAuthenticationController.h"

// The shell's name for the platform's authentication controller.
using KSUserAuthenticationController = KSFUserAuthenticationController;
