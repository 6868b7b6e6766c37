#pragma once
// A key press as the application's key handler sees it. On the desktop Escape is the back key.
// A handler that calls prevent_default() keeps the key's default action from running (the back
// key's default on the desktop is nothing, but phones would leave the app).
#include <string>

namespace kolvex::platform {

struct KeyEvent {
    int key_code = 0;   // SDL keycode
    std::string name;   // the key's name, e.g. "Escape" (the text form the debug trace records)
    bool back = false;  // the back key
    bool menu = false;  // the menu key
    bool search = false;  // the search key

    void prevent_default() { default_prevented = true; }
    bool default_prevented = false;
};

// Text typed into the focused input: committed characters (UTF-8, from the keyboard or an input
// method) or one erase of the character before the caret.
struct TextEdit {
    std::string text;
    bool backspace = false;
};

}  // namespace kolvex::platform
