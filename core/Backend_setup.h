#pragma once
// Makes the device's backend client as the settings choose: the WebSocket client that talks to the
// service ("websocket", the default) or the recording client that sends nothing ("recording", for
// headless runs without the service). The hub's start keeps it in S_d::gs with its request builder.
#include <memory>

#include "core/Settings.h"
#include "platform/backend/BackendClient.h"

namespace kolvex {

std::shared_ptr<platform::BackendClient> make_backend_client(const Settings& settings);

}  // namespace kolvex
