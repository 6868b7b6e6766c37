#pragma once
// The home hub as the root scene builds and starts it: make_home at the tap to start (or when the
// registration-done window is confirmed), start_home once the assets are loaded. The hub asks the
// root scene to erace the start screens two frames after its start.
#include <memory>

namespace kolvex {

class Top;
class Title;

std::shared_ptr<Title> make_home(Top& top);
void start_home(Title& home);

}  // namespace kolvex
