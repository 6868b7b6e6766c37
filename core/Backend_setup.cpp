/*
 * Turns the backend_client setting into a client object: the exact text "recording" gives the
 * recording client, and every other text ends at the WebSocket client, with a warning first when
 * the text is unknown.
 */
#include "core/Backend_setup.h"

#include "platform/backend/RecordingBackendClient.h"
#include "platform/backend/WebSocketBackendClient.h"
#include "platform/log/Log.h"

namespace kolvex {

std::shared_ptr<platform::BackendClient> make_backend_client(const Settings& settings) {
    if (settings.backend_client == "recording") return std::make_shared<platform::RecordingBackendClient>();
    if (settings.backend_client != "websocket")
        platform::Log::warning("settings", "backend_client is neither \"websocket\" nor \"recording\"; using the WebSocket client");
    platform::WebSocketBackendClient::Options options;
    // Only this client takes the CA file; the recording branch has already returned.
    options.tls_ca_file = settings.backend_tls_ca;
    return std::make_shared<platform::WebSocketBackendClient>(options);
}

}  // namespace kolvex
