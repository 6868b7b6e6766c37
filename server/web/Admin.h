#pragma once
// The operator's command: `kolvex-web admin [--db FILE] COMMAND [options]`, writing what later logins
// deliver into the server's database (also while the server runs). Each command is one transaction;
// a bad value is reported and nothing is written. Prints the new row's id where there is one.
//
//   present --text T [--apple N] [--card N] [--rate N] [--start DATE] [--end DATE] [--days N]
//           [--english] [--player ID]...          crystals, a card, a rating change; dated/stock
//   news --month M --day D --title T --picture PATH [--file JPEG] [--english] [--player ID]...
//   share --picture PATH [--file JPEG] [--start DATE] [--end DATE] [--tag T] [--english]
//   picture --path PATH --file JPEG               a picture served as <base>PATH.jpg
//   puzzle --hand JSON --field JSON --life N --mana N --soul N --juwel N --skill JSON
//   flag --player ID --flag ban|trans|god|can_not|no_move [--off]
//   season N | min-version [--android V] [--ios V] | battle-match JSON (24 numbers)
#include <string>
#include <vector>

namespace kolvex::web {

// args: everything after "admin"; db_file: the database when --db is not given. Gives the exit code.
int run_admin(const std::vector<std::string>& args, const std::string& db_file);

}  // namespace kolvex::web
