#include "battle/Flow_motion.h"

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "platform/clock/Juggler.h"
#include "platform/display/DisplayObject.h"
#include "utls/New_Sprite.h"

namespace kolvex {

namespace {
using Object = std::shared_ptr<platform::DisplayObject>;

void animate(platform::Tween& tween, const Object& o, double platform::DisplayObject::*field, double to) {
    tween.animate([o, field] { return (*o).*field; }, [o, field](double v) { (*o).*field = v; }, to);
}
}  // namespace

void Flow_motion::move_to(const Object& object, double seconds, const char* transition, double x, double y,
                          double rotation) {
    if (!object) return;
    platform::Tween& tween = Board_env::clock().tween(object.get(), seconds, transition);
    animate(tween, object, &platform::DisplayObject::x, x);
    animate(tween, object, &platform::DisplayObject::y, y);
    animate(tween, object, &platform::DisplayObject::rotation, rotation);
}

void Flow_motion::put_on(const Object& object, const char* layer) {
    if (!object || !B_d::total_sprite()) return;
    if (auto l = B_d::total_sprite()->s_sprite(layer)) l->add_child(object);
}

void Flow_motion::appear(const Object& object, double delay) {
    if (!object) return;
    object->alpha = 0;
    object->scale_x = object->scale_y = 0;
    platform::Tween& tween = Board_env::clock().tween(object.get(), 0.5, "easeInOutBack");
    tween.delay(delay);
    animate(tween, object, &platform::DisplayObject::alpha, 1);
    animate(tween, object, &platform::DisplayObject::scale_x, 1);
    animate(tween, object, &platform::DisplayObject::scale_y, 1);
}

}  // namespace kolvex
