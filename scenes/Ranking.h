#pragma once
// Ranking: the ranking window. Every opening fetches the table anew from the web server
// ("ranking.php") and draws it in the server's order: rank, rating and name per row, rows that
// share a rating with the row before them share its rank (1700, 1500, 1500, 1400 rank 1, 2, 2, 4),
// and ranks 1 to 3 carry their crown. The frame has room for 15 rows; more run below it. A
// transport failure or a reply that is not a row set shows the two cannot-connect texts. Every
// outcome releases the input lock S_d::exe and stops the caption. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/UrlVariables.h"
#include "platform/value.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Title;
namespace platform {
class Sprite;
class TextField;
class TouchEvent;
}

class Ranking : public New_Sprite {
public:
    // caption(true/false): the "now connecting" caption starts / stops; on_close: the close
    // button was tapped (the lock is set).
    Ranking(std::function<void(bool)> caption, std::function<void()> on_close);
    ~Ranking() override;

    // Sends the request (the lock is set and stays set until the reply or the failure).
    void make_ranking();
    void ranking_complete(const platform::UrlVariables& reply);
    void ranking_error();

    // The ranks of rows with these ratings, in the given order.
    static std::vector<int> ranks(const std::vector<Value>& rates);

    // The ranking layer, cleared and redrawn by every reply; its three text columns.
    std::shared_ptr<New_Sprite> layer;
    std::shared_ptr<platform::TextField> rank_column, rate_column, name_column;
    int requests = 0;

    static constexpr double row_height = 27;
    static constexpr double rule_gap = 26.7;
    static constexpr int frame_rows = 15;

private:
    void slide_in();
    void draw_frame();
    std::function<void(bool)> caption_;
    std::function<void()> on_close_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The ranking window as the options screen opens it, on `parent`, with `title`'s caption; the
// request is sent at once.
std::shared_ptr<Ranking> open_ranking(Title& title, platform::Sprite& parent, std::function<void()> on_close);

}  // namespace kolvex
