#pragma once

#include "base/KSExternalDefaults.h"
#include "base/KSShellServices.h"
#include "kestrinefoundation/KSLocalDefaults.h"

// Every preference the shell reads or writes: its own domain's groups
// (KSBaseServices::localDefaults) and the domains other components own
// (externalDefaults). Each is made on first use, once even when first asked
// from several threads, and kept with the shell's services.
