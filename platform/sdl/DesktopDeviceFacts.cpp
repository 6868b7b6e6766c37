/*
 * Collects the machine's facts from a system file, uname and SDL. A request posts a job to the
 * service queue, and that job reads the facts and passes them to the callback.
 */
#include "platform/sdl/DesktopDeviceFacts.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <fstream>

namespace kolvex::platform {

namespace {
SDL_DisplayMode desktop_mode() {
    SDL_DisplayMode mode{};
    // Without a started video subsystem, or when the query fails, the zeroed mode makes screen_x
    // and screen_y report 0.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return SDL_DisplayMode{};
    return mode;
}

std::string trimmed_line(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A missing file and an empty one both give an empty text, which read_local takes as the cue
    // to use the CPU architecture.
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    return line;
}
}  // namespace

DeviceInfo DesktopDeviceFacts::read_local() {
    DeviceInfo info;
    utsname names{};
    const bool have_names = uname(&names) == 0;
    info.model = trimmed_line("/sys/devices/virtual/dmi/id/product_name");
    if (info.model.empty() && have_names) info.model = names.machine;
    if (have_names) info.os_version = std::string(names.sysname) + " " + names.release;
    return info;
}

void DesktopDeviceFacts::request(std::function<void(const DeviceInfo&)> answer) {
    // Captures the callback but not this object; read_local is static, so the job does not depend
    // on the object's lifetime.
    queue_.post([answer = std::move(answer)] {
        if (answer) answer(read_local());
    });
}

double DesktopDeviceFacts::screen_x() const { return desktop_mode().w; }
double DesktopDeviceFacts::screen_y() const { return desktop_mode().h; }

}  // namespace kolvex::platform
