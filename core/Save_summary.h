#pragma once
// The save summary: ten fields of the save record joined by single blanks ("rate", "card", "money",
// "apple", "win_cpu", "battle_rate", "battle_free", "battle_friend", "present_id", "archive"; numbers
// in decimal, lists as compact JSON), posted to the web server whenever the app goes to the
// background and returned by the account transfer.
// The program entry's deactivation handler calls upload_my_data() when a record exists and no
// online search or battle runs.
#include <string>
#include <vector>

namespace kolvex {

class Save_summary {
public:
    static constexpr int kFields = 10;

    // The summary of the stored record.
    static std::string text();
    // Splits a summary back into its ten fields; fewer or more fields give an empty list.
    static std::vector<std::string> split(const std::string& summary);
    // Posts "upload.php": all = the scrambled summary, id = the scrambled player id, name = the
    // player's name. The reply is not read; a failure is logged and lost until the next time.
    static void upload_my_data();
};

}  // namespace kolvex
