#pragma once
// The one way the shop's views place a named picture (see scene_words::picture).
#include "scenes/Scene_words.h"

namespace kolvex::shop {

using scene_words::picture;

}  // namespace kolvex::shop
