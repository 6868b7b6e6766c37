#pragma once
// Chara_button: one avatar face "fa_<n>_circle" in the circular frame "taizi", at scale 0.6. Face 0
// is always open; face n (1-12) opens once CPU opponent n - 1 has been beaten ("win_cpu" element
// n - 1 above 0). A face that is not open is tinted 0x333333 and takes no touches.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Chara_button : public New_Sprite {
public:
    explicit Chara_button(int n);

    // Cross-fades the face to face n: out in 0.2 s, new texture, back in 0.2 s (linear).
    void change(int n);

    bool open = true;
    std::shared_ptr<platform::Image> face;
    std::shared_ptr<platform::Image> image;  // the frame
};

}  // namespace kolvex
