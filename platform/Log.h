#pragma once
// The log lives in platform/log/Log.h; this header keeps older includes working.
#include "platform/log/Log.h"
