/*
 * Stacks a face picture under a circular frame and can swap the face with a fade. The constructor
 * settles from the saved wins whether the face is open; change() replaces only the texture and
 * leaves the open flag, tint and touch state as they were.
 */
#include "scenes/Chara_button.h"

#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "scenes/Optioning.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

platform::TexturePtr face_texture(int n) {
    platform::AssetStore* s = Toolkit::store("asset_manager_1");
    return s ? s->texture("fa_" + std::to_string(n) + "_circle") : nullptr;
}

}  // namespace

Chara_button::Chara_button(int n) {
    face = std::make_shared<platform::Image>(face_texture(n));
    face->set_center();
    add_child(face);
    open = Optioning::face_open(n, Toolkit::load_data("win_cpu"));
    if (!open) {
        face->color = 0x333333;
        touchable = false;
    }
    platform::AssetStore* s = Toolkit::store("asset_manager_1");
    image = std::make_shared<platform::Image>(s ? s->texture("taizi") : nullptr);
    image->set_center();
    // Fits the face to 90% of the frame's width: a frame of 200 and a face of 150 give 1.2.
    // Without both textures the scale stays 1, which also avoids dividing by zero.
    face->set_scale(image->texture() && face->texture() && face->width() > 0 ? image->width() / face->width() * 0.9 : 1);
    add_child(image);
    set_scale(0.6);
}

void Chara_button::change(int n) {
    platform::Juggler& clock = Toolkit::clock();
    // Dropping a running fade keeps its callback from bringing in an earlier face.
    clock.remove_tweens(face.get());
    // The callback holds no ownership, so a face destroyed during the fade is simply skipped.
    std::weak_ptr<platform::Image> weak = face;
    clock.tween(face.get(), 0.2).animate(face->alpha, 0).on_complete([weak, n] {
        auto f = weak.lock();
        if (!f) return;
        const double sx = f->scale_x;
        f->set_texture(face_texture(n));
        f->set_center();
        f->set_scale(sx);
        Toolkit::clock().tween(f.get(), 0.2).animate(f->alpha, 1);
    });
}

}  // namespace kolvex
