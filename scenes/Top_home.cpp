/*
 * Ties the hub to the root scene; the erace callback holds Top by reference, so Top must outlive
 * the hub.
 */
#include "scenes/Top_home.h"

#include "scenes/Title.h"
#include "scenes/Top.h"

namespace kolvex {

std::shared_ptr<Title> make_home(Top& top) {
    auto home = std::make_shared<Title>(&top);
    home->erace = [&top] { top.erace(); };
    return home;
}

void start_home(Title& home) { home.start(); }

}  // namespace kolvex
