#pragma once
// The pages the game opens in the browser (terms of service, full rules, league board, seller
// notice, store page), served as short built-in texts at the paths the settings name and at their
// usual names. An installation that needs real pages points its settings elsewhere.
#include <string>
#include <vector>

namespace kolvex {
class Settings;
}

namespace kolvex::web {

struct Static_page {
    std::string path;          // absolute path on this server, "/kolvex/rule_all.html"
    std::string content_type;  // "text/html; charset=utf-8"
    std::string body;
};

// base_path: the path of the web base ("/kolvex/"). Pages whose setting names another host are
// served at their usual names only.
std::vector<Static_page> static_pages(const Settings& settings, const std::string& base_path);

}  // namespace kolvex::web
