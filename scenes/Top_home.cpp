#include "scenes/Top_home.h"

#include "platform/display/Quad.h"
#include "scenes/Top.h"
#include "utls/New_label.h"

namespace kolvex {

namespace {

// A plain home until the hub's own screens exist: a dark stage with its name.
class Home_stand_in : public platform::Sprite {
public:
    explicit Home_stand_in(Top& top) : top_(top) { name = "home"; }
    void start() {
        add_child(std::make_shared<platform::Quad>(480, 800, 0x202830));
        auto label = std::make_shared<New_label>("HOME", "yasashisa", 30);
        label->set_position(200, 380);
        add_child(label);
        frames_ = 0;
        frame_ = add_enter_frame([this](double) {
            if (++frames_ < 2) return;
            remove_listener(frame_);
            top_.erace();
        });
    }

private:
    Top& top_;
    int frames_ = 0;
    platform::ListenerId frame_ = 0;
};

}  // namespace

std::shared_ptr<platform::Sprite> make_home(Top& top) { return std::make_shared<Home_stand_in>(top); }

void start_home(platform::Sprite& home) {
    if (auto* h = dynamic_cast<Home_stand_in*>(&home)) h->start();
}

}  // namespace kolvex
