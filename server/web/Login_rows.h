#pragma once
// The row sets of the login reply, chosen for one player: presents and news newer than the ids the
// game sent (rows meant for chosen players only when this player is one of them, matched by whole
// id; such a row carries this player's id alone in "player"), the latest share picture of each
// edition, the latest one-turn puzzle and the version row.
//
// A game merges one card present and one rating present per login (a later one in the same reply
// overwrites the earlier), so the rows for this player stop before a second card or rating
// delivery; it arrives at the next login. Both edition rows of one delivery count as one.
#include <cstdint>
#include <string>
#include <vector>

#include "server/web/Db.h"
#include "server/web/Reply.h"

namespace kolvex::web {

inline constexpr int kMaxPresentRows = 100;
inline constexpr int kMaxNewsRows = 50;

std::vector<Row> present_rows(Db& db, const std::string& player, std::int64_t after_id);
std::vector<Row> news_rows(Db& db, const std::string& player, std::int64_t after_id);
std::vector<Row> twitter_rows(Db& db);
std::vector<Row> tumemasu_rows(Db& db);
std::vector<Row> version_rows(Db& db);

}  // namespace kolvex::web
