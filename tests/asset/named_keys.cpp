// The message keys the screens name, as the game's text-key list gives them (word keys in table
// order, then the text keys). The composed families are built in message_key_test.cpp.
#include "named_keys.h"

namespace kolvex::test {

// The first of two key lists shared with the asset tests. Each is a plain constant vector built
// once at program start, so another file's static initialiser must not read it, since
// initialisation order between files is unspecified. The header's extern declaration matters:
// without it a const at namespace scope would be private to this file and the other tests would
// fail to link. Keep the comma after every key, because two adjacent literals join silently:
// "w_deck" "w_page" would compile as the single key "w_deckw_page". Add a key at its place in the
// table order, not at the end; w_0 therefore follows w_9 here.
const std::vector<std::string> named_word_keys = {
    "w_deck", "w_page", "w_syozi_card", "w_syu", "w_mai", "w_nokori", "w_byo", "w_kettei",
    "w_cancel", "w_turn", "w_end", "w_card", "w_use_gem", "w_save", "w_option", "w_deck_choose",
    "w_ryokai", "w_next", "w_sound", "w_surrender", "w_close", "w_change_nasi", "w_change_ari",
    "w_clear_2", "w_siborikomi", "w_clear", "w_gem_sentaku", "w_this_ok", "w_other", "w_gempower_1",
    "w_gempower_2", "w_nasi", "w_default", "w_battle", "w_deck_make", "w_shop", "w_cpu_battle",
    "w_rate_battle", "w_friend_battle", "w_free_battle", "w_to_cpu", "w_no_deck", "w_to_online",
    "w_to_online_2", "w_cpu_skill", "w_apple", "w_gold", "w_buy", "w_syosai", "w_buy_card",
    "w_get_apple", "w_buy_card_1", "w_ok", "w_arrow", "w_single", "w_single_tap", "w_buy_pack",
    "w_back", "w_ringo_short", "w_already_have", "w_yougosyu", "w_news", "w_present", "w_uketoru",
    "w_unei", "w_x", "w_1", "w_2", "w_3", "w_4", "w_5", "w_6", "w_7", "w_8", "w_9", "w_0",
    "w_month", "w_day", "w_chara", "w_chara_1", "w_name", "w_twitter", "w_mae", "w_tugi", "w_lv",
    "w_ranking", "w_sentaku", "w_found_opponent", "w_replay", "w_replay_mode", "w_replay_end",
    "w_data_move", "w_tap_start", "w_id", "w_password", "w_new", "w_p1", "w_p2", "w_p3", "w_p4",
    "w_topaz", "w_sapphire", "w_ruby", "w_emerald", "w_amethyst", "w_bought_card", "w_watch",
    "w_tutorial_0", "w_tutorial_1", "w_tutorial_2", "w_deck_tutorial_0", "w_deck_tutorial_1",
    "w_start", "w_follow", "w_rule", "w_store", "w_tumemasu", "w_giveup", "w_copy",
    "w_with_crystal", "w_with_gold", "w_rule_etc", "w_league", "w_mail", "w_support", "w_send_mail",
    "w_deck_choose_1", "w_month_1", "w_month_2", "w_month_3", "w_month_4", "w_month_5", "w_month_6",
    "w_month_7", "w_month_8", "w_month_9", "w_month_10", "w_month_11", "w_month_12", "w_deck1",
    "w_rate_battle_1", "w_free_battle_1", "w_friend_battle_1", "w_match", "w_data", "w_share",
    "w_update", "w_error", "w_tokusyo_1", "w_tokusyo_2", "w_cpu_name_0", "w_cpu_name_1",
    "w_cpu_name_2", "w_cpu_name_3", "w_cpu_name_4", "w_cpu_name_5", "w_cpu_name_6", "w_cpu_name_7",
    "w_cpu_name_8", "w_cpu_name_9", "w_cpu_name_10", "w_cpu_name_11", "w_trest",
};

// The same joining of literals applies here. The order is mixed: the first part, up to
// t_battling_online_10, follows no alphabetical rule and counts its numbered runs upward, while
// the part from t_abort on is sorted as plain strings. In that sorted part 10 comes before 2, so
// t_deck_tutorial_1 is followed by t_deck_tutorial_10 to t_deck_tutorial_17 and only then by
// t_deck_tutorial_2, and t_t14 stands before t_t2. Near twins such as t_name1 and t_name_1 are
// separate keys, so neither is a duplicate to remove.
const std::vector<std::string> named_text_keys = {
    "t_option", "t_sound", "t_now_bgm", "t_now_se", "t_ari", "t_nasi", "t_gem_1", "t_gem_2",
    "t_emerald", "t_topaz", "t_ruby", "t_amethyst", "t_sapphire", "t_saved", "t_deck_1", "t_deck_2",
    "t_deck_name", "t_deck_3", "t_number_1", "t_number_2", "t_number_3", "t_number_4", "t_number_5",
    "t_number_6", "t_number_7", "t_number_8", "t_exclude", "t_gempower_1_0_0", "t_gempower_1_1_0",
    "t_gempower_2_0_0", "t_gempower_2_1_0", "t_gempower_4_0_0", "t_gempower_4_1_0",
    "t_gempower_3_0_0", "t_gempower_3_1_0", "t_gempower_0_0_0", "t_gempower_0_1_0",
    "t_gempower_0_1_1", "t_selected", "t_red", "t_yellow", "t_blue", "t_purple", "t_green",
    "t_check", "t_grey", "t_battling_online_0", "t_battling_online_1", "t_battling_online_2",
    "t_battling_online_3", "t_battling_online_4", "t_battling_online_5", "t_battling_online_6",
    "t_battling_online_7", "t_battling_online_8", "t_battling_online_9", "t_battling_online_10",
    "t_abort", "t_all_card", "t_all_card_1", "t_ban", "t_blue_card", "t_buy_pack_1", "t_buy_pack_2",
    "t_cannot_connect", "t_cannot_connect_1", "t_cannot_video", "t_cannot_video_1", "t_change_deck",
    "t_chara_1", "t_check_1", "t_check_2", "t_check_3", "t_choose_cpu", "t_choose_deck",
    "t_confirm", "t_confirm_buy", "t_copy_moto", "t_copy_saki", "t_deck_clear", "t_deck_tutorial_0",
    "t_deck_tutorial_1", "t_deck_tutorial_10", "t_deck_tutorial_11", "t_deck_tutorial_12",
    "t_deck_tutorial_13", "t_deck_tutorial_14", "t_deck_tutorial_15", "t_deck_tutorial_16",
    "t_deck_tutorial_17", "t_deck_tutorial_2", "t_deck_tutorial_3", "t_deck_tutorial_4",
    "t_deck_tutorial_5", "t_deck_tutorial_6", "t_deck_tutorial_7", "t_deck_tutorial_8",
    "t_deck_tutorial_9", "t_enable_deck", "t_fight_this_cpu", "t_friend_battle_1",
    "t_friend_battle_2", "t_friend_battle_3", "t_got_reward", "t_got_reward_1", "t_got_reward_2",
    "t_kensaku", "t_mana_curve_1", "t_mana_curve_2", "t_mana_curve_3", "t_mana_curve_4",
    "t_mana_curve_5", "t_mana_curve_6", "t_mana_curve_7", "t_mana_curve_8", "t_matching_1",
    "t_matching_2", "t_matching_3", "t_name1", "t_name_1", "t_need", "t_no_kanji", "t_no_touroku",
    "t_pack_confirm", "t_rank", "t_rate", "t_replay_1", "t_replay_2", "t_replay_3", "t_replay_4",
    "t_t1", "t_t10", "t_t11", "t_t12", "t_t13", "t_t14", "t_t2", "t_t3", "t_t4", "t_t5", "t_t6",
    "t_t7", "t_t8", "t_t9", "t_tutorial_0", "t_tutorial_1", "t_tutorial_2", "t_tweet_comp",
    "t_tweet_error", "t_update_1", "t_update_2", "t_use_deck", "t_video", "t_yellow_card",
    "t_yorosi",
};

}  // namespace kolvex::test
