#pragma once
// The save record the gallery's home-hub scenes start from, on a scratch store of their own.
#include <string>

#include "platform/value.h"

namespace kolvex::shot {

// Makes `folder` (under the temporary folder, emptied first) the store of this run and gives the
// gallery player's first record, not yet written.
Value gallery_record(const std::string& folder);

// The CPU opponents' list with all 35 beaten except `open` (-1: none).
Value beaten_archive(int open = -1);

}  // namespace kolvex::shot
