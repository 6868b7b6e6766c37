/*
 * Builds the fixed list of small pages that the web server offers. static_pages starts from a
 * table of built-in texts at their usual paths, then goes through the addresses in the settings
 * and adds a copy of the matching page for each local path not yet in the list. local_path picks
 * out those addresses. The result depends on the arguments alone, and no state is kept between
 * calls.
 */
#include "server/web/Static_pages.h"

#include "core/Settings.h"

namespace kolvex::web {

namespace {

const char* const kTerms =
    "利用規約 / Terms of service\n\n"
    "このサーバーはローカルの試験用サーバーです。記録はこの機械のデータベースにだけ保存されます。\n"
    "This is the local stand-in server. Records are kept only in this machine's database.\n";

const char* const kSeller =
    "特定商取引法に基づく表記 / Seller notice\n\n"
    "ローカルの試験用サーバーでは販売は行われません。\n"
    "No sales take place through the local stand-in server.\n";

// Both strings go into the markup unescaped, so callers must pass text that is already valid HTML.
std::string html(const std::string& title, const std::string& text) {
    return "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body><h1>" + title + "</h1><p>" + text + "</p></body></html>\n";
}

// The path of an address on a loopback host, or "" when it lies elsewhere.
std::string local_path(const std::string& url) {
    if (!Settings::is_loopback_url(url)) return {};
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos) return "/";
    std::string path = url.substr(slash);
    // A query or fragment is cut off: "/kolvex/store.html?v=2" becomes "/kolvex/store.html".
    return path.substr(0, path.find_first_of("?#"));
}

}  // namespace

std::vector<Static_page> static_pages(const Settings& settings, const std::string& base_path) {
    const std::string text = "text/plain; charset=utf-8";
    const std::string page = "text/html; charset=utf-8";
    // The order matters: the numbers in configured below are indexes into this array.
    const Static_page usual[] = {
        {"/termsofservice.txt", text, kTerms},
        {"/tokusyo.txt", text, kSeller},
        {base_path + "rule_all.html", page, html("ルール / Rules", "遊び方の全文はゲーム内の用語集をご覧ください。 See the glossary in the game for the full rules.")},
        {base_path + "board/menutop.html", page, html("リーグ掲示板 / League board", "リーグの掲示はまだありません。 No league notices yet.")},
        {base_path + "store.html", page, html("ストア / Store", "最新版はリポジトリからビルドしてください。 Build the latest version from the repository.")},
    };
    std::vector<Static_page> out(std::begin(usual), std::end(usual));
    const std::pair<const std::string*, int> configured[] = {
        {&settings.terms_page, 0}, {&settings.seller_page, 1}, {&settings.rules_page, 2},
        {&settings.league_page, 3}, {&settings.store_page_android, 4}, {&settings.store_page_other, 4},
    };
    for (const auto& [url, which] : configured) {
        const std::string path = local_path(*url);
        bool known = path.empty();
        // The search covers copies added earlier in the loop, so two settings with one path give
        // one page, and the first keeps it.
        for (const auto& p : out) known = known || p.path == path;
        if (known) continue;
        Static_page copy = usual[which];
        copy.path = path;
        out.push_back(std::move(copy));
    }
    return out;
}

}  // namespace kolvex::web
