/*
 * Supplies fixed lists to check content tables against: the card ids, skill ids and message keys
 * that code refers to, and the deck a new save record begins with. Each function builds its list
 * in a function-local static on the first call and returns a const reference, so no call order is
 * needed and other source files may call it during their own static initialisation. The starter
 * deck's ids are written twice, as "starter deck" roles in the card list and in the deck itself,
 * with nothing linking them, so a change to one must be repeated in the other.
 */
#include "core/content/NamedContent.h"

namespace kolvex {

// The entries are not sorted: 14 to 16 stand before 5, and 23 follows 226. Only the last place has
// a meaning, since the highest id must stay at the end, so a new id above 377 goes after it.
// Several ids may share a role, but each id appears once. Runs of ids have gaps: 289 and 368 are
// not listed.
const std::vector<NamedId>& named_card_ids() {
    // Initialised once, and a second thread calling at that moment waits until it is done. The
    // vector lives until the program ends, so callers may keep the reference. The roles are string
    // literals, which is why NamedId can hold a bare pointer that nobody frees; text built at run
    // time would not do here.
    static const std::vector<NamedId> ids = {
        {0, "one-turn puzzle card"},
        {1, "one-turn puzzle card"},
        {14, "sapphire Force token"},
        {15, "awakened sapphire Force token"},
        {16, "third-level sapphire Force token"},
        {5, "starter deck"},
        {7, "starter deck"},
        {9, "starter deck"},
        {29, "starter deck"},
        {59, "starter deck"},
        {73, "starter deck"},
        {100, "starter deck"},
        {108, "deck tutorial example (yellow)"},
        {119, "deck tutorial example (blue)"},
        {123, "starter deck"},
        {195, "starter deck"},
        {226, "starter deck"},
        {23, "tutorial pile"},
        {237, "tutorial pile filler"},
        {249, "starter deck"},
        {250, "starter deck"},
        {285, "tutorial pile"},
        {286, "tutorial pile"},
        {287, "tutorial hand"},
        {288, "tutorial hand"},
        {290, "tutorial hand"},
        {291, "tutorial hand"},
        {292, "tutorial pile"},
        {293, "tutorial pile"},
        {294, "tutorial hand"},
        {295, "tutorial hand"},
        {296, "tutorial pile"},
        {297, "purchase card"},
        {298, "special card"},
        {299, "special card"},
        {340, "starter deck"},
        {365, "choice card"},
        {366, "choice card"},
        {367, "choice card"},
        {369, "choice card"},
        {370, "choice card"},
        {371, "choice card"},
        {377, "highest card id the rules name"},
    };
    return ids;
}

// Built like the card list, but here the ids rise from 13 to 496, so an id added in its numeric
// place keeps the highest one last. Cards and skills are numbered separately: 14 to 16 and 290 to
// 294 occur in both lists with unrelated roles, so an id means nothing without its kind.
const std::vector<NamedId>& named_skill_ids() {
    static const std::vector<NamedId> ids = {
        {13, "mana upkeep 1"},
        {14, "mana upkeep 2"},
        {15, "mana upkeep 3"},
        {16, "soul upkeep"},
        {20, "illness"},
        {21, "great illness"},
        {22, "super illness"},
        {62, "engine-pushed attack limit"},
        {290, "CPU bonus: Jewel cost -1"},
        {291, "CPU bonus: Jewel cost -2"},
        {292, "CPU bonus: +1 attack"},
        {293, "CPU bonus: +1 health"},
        {294, "CPU bonus: +1/+1"},
        {379, "side 0 turn marker"},
        {380, "side 1 turn marker"},
        {496, "highest skill id the rules name"},
    };
    return ids;
}

// Numbered families are written out key by key, with no loop that builds them. When a screen
// starts to use one more number, its key must be added by hand, or a check against this list will
// not cover it.
const std::vector<std::string>& named_message_keys() {
    // Sorted by byte value, so numbers are ordered as text: t_battling_online_10 stands between _1
    // and _2, and t_name1 comes before t_name_1 because a digit is lower than an underscore.
    // Keeping this order puts a doubled key next to its twin. Families may skip numbers:
    // t_buy_pack has 1, 2, 4 and 5.
    static const std::vector<std::string> keys = {
    "b_buy_pack", "b_chara", "b_confirm", "b_cpu_battle", "b_deck_choose", "b_deck_make",
    "b_deck_watch", "b_free_battle", "b_friend_battle", "b_gem_sentaku", "b_gem_syousai", "b_name",
    "b_news", "b_online_battle", "b_option", "b_present", "b_ranking", "b_rate_battle", "b_replay",
    "b_share", "b_siborikomi", "b_sound", "b_twitter", "b_yougosyu", "message_1", "message_10",
    "message_11", "message_12", "message_13", "message_14", "message_15", "message_16",
    "message_17", "message_18", "message_19", "message_2", "message_20", "message_21", "message_22",
    "message_23", "message_24", "message_25", "message_26", "message_27", "message_28",
    "message_29", "message_3", "message_30", "message_31", "message_32", "message_33", "message_34",
    "message_35", "message_36", "message_37", "message_38", "message_39", "message_4", "message_40",
    "message_41", "message_42", "message_43", "message_44", "message_45", "message_46",
    "message_47", "message_48", "message_49", "message_5", "message_6", "message_7", "message_8",
    "message_9", "message_deck_out_penalty", "message_hand_limit_over", "message_marigan_1",
    "message_marigan_2", "message_marigan_3", "message_marigan_4", "message_marigan_ato",
    "message_marigan_koukan", "t_abort", "t_all_card", "t_all_card_1", "t_amethyst", "t_ari",
    "t_ban", "t_battling_online_0", "t_battling_online_1", "t_battling_online_10",
    "t_battling_online_2", "t_battling_online_3", "t_battling_online_4", "t_battling_online_5",
    "t_battling_online_6", "t_battling_online_7", "t_battling_online_8", "t_battling_online_9",
    "t_blue", "t_blue_card", "t_buy_pack_1", "t_buy_pack_2", "t_buy_pack_4", "t_buy_pack_5",
    "t_cannot_connect", "t_cannot_connect_1", "t_cannot_video", "t_cannot_video_1", "t_change_deck",
    "t_chara_1", "t_check", "t_check_1", "t_check_2", "t_check_3", "t_choose_cpu", "t_choose_deck",
    "t_confirm", "t_confirm_buy", "t_copy_moto", "t_copy_saki", "t_cpu_skill_0", "t_cpu_skill_1",
    "t_cpu_skill_2", "t_cpu_skill_3", "t_cpu_skill_4", "t_cpu_skill_5", "t_cpu_skill_6",
    "t_cpu_skill_7", "t_deck_1", "t_deck_2", "t_deck_3", "t_deck_clear", "t_deck_name",
    "t_deck_tutorial_0", "t_deck_tutorial_1", "t_deck_tutorial_10", "t_deck_tutorial_11",
    "t_deck_tutorial_12", "t_deck_tutorial_13", "t_deck_tutorial_14", "t_deck_tutorial_15",
    "t_deck_tutorial_16", "t_deck_tutorial_17", "t_deck_tutorial_2", "t_deck_tutorial_3",
    "t_deck_tutorial_4", "t_deck_tutorial_5", "t_deck_tutorial_6", "t_deck_tutorial_7",
    "t_deck_tutorial_8", "t_deck_tutorial_9", "t_emerald", "t_enable_deck", "t_exclude",
    "t_fight_this_cpu", "t_friend_battle_1", "t_friend_battle_2", "t_friend_battle_3", "t_gem_1",
    "t_gem_2", "t_gempower_0_0_0", "t_gempower_0_1_0", "t_gempower_0_1_1", "t_gempower_1_0_0",
    "t_gempower_1_1_0", "t_gempower_2_0_0", "t_gempower_2_1_0", "t_gempower_3_0_0",
    "t_gempower_3_1_0", "t_gempower_4_0_0", "t_gempower_4_1_0", "t_got_reward", "t_got_reward_1",
    "t_got_reward_2", "t_green", "t_grey", "t_kensaku", "t_mana_curve_1", "t_mana_curve_2",
    "t_mana_curve_3", "t_mana_curve_4", "t_mana_curve_5", "t_mana_curve_6", "t_mana_curve_7",
    "t_mana_curve_8", "t_matching_1", "t_matching_2", "t_matching_3", "t_name1", "t_name_1",
    "t_nasi", "t_need", "t_no_kanji", "t_no_touroku", "t_now_bgm", "t_now_se", "t_number_1",
    "t_number_10", "t_number_11", "t_number_12", "t_number_13", "t_number_14", "t_number_15",
    "t_number_16", "t_number_2", "t_number_3", "t_number_4", "t_number_5", "t_number_6",
    "t_number_7", "t_number_8", "t_number_9", "t_option", "t_pack_confirm", "t_purple", "t_rank",
    "t_rate", "t_red", "t_replay_1", "t_replay_2", "t_replay_3", "t_replay_4", "t_ruby",
    "t_sapphire", "t_saved", "t_selected", "t_sound", "t_t1", "t_t10", "t_t11", "t_t12", "t_t13",
    "t_t14", "t_t2", "t_t3", "t_t4", "t_t5", "t_t6", "t_t7", "t_t8", "t_t9", "t_topaz",
    "t_tutorial_0", "t_tutorial_1", "t_tutorial_2", "t_tweet_comp", "t_tweet_error", "t_update_1",
    "t_update_2", "t_use_deck", "t_video", "t_yellow", "t_yellow_card", "t_yorosi", "w_0", "w_1",
    "w_2", "w_3", "w_4", "w_5", "w_6", "w_7", "w_8", "w_9", "w_already_have", "w_amethyst",
    "w_apple", "w_arrow", "w_back", "w_battle", "w_bought_card", "w_buy", "w_buy_apple",
    "w_buy_card", "w_buy_card_1", "w_buy_pack", "w_byo", "w_cancel", "w_card", "w_change_ari",
    "w_change_nasi", "w_chara", "w_chara_1", "w_clear", "w_clear_2", "w_close", "w_copy",
    "w_cpu_battle", "w_cpu_name_0", "w_cpu_name_1", "w_cpu_name_10", "w_cpu_name_11",
    "w_cpu_name_2", "w_cpu_name_3", "w_cpu_name_4", "w_cpu_name_5", "w_cpu_name_6", "w_cpu_name_7",
    "w_cpu_name_8", "w_cpu_name_9", "w_cpu_skill", "w_data", "w_data_move", "w_day", "w_deck",
    "w_deck1", "w_deck_choose", "w_deck_choose_1", "w_deck_make", "w_deck_tutorial_0",
    "w_deck_tutorial_1", "w_default", "w_emerald", "w_end", "w_error", "w_follow",
    "w_found_opponent", "w_free_battle", "w_free_battle_1", "w_friend_battle", "w_friend_battle_1",
    "w_gem_sentaku", "w_gempower_1", "w_gempower_2", "w_get_apple", "w_giveup", "w_gold", "w_id",
    "w_kettei", "w_league", "w_lv", "w_mae", "w_mai", "w_mail", "w_match", "w_month", "w_month_1",
    "w_month_10", "w_month_11", "w_month_12", "w_month_2", "w_month_3", "w_month_4", "w_month_5",
    "w_month_6", "w_month_7", "w_month_8", "w_month_9", "w_name", "w_nasi", "w_new", "w_news",
    "w_next", "w_no_deck", "w_nokori", "w_ok", "w_option", "w_other", "w_p1", "w_p2", "w_p3",
    "w_p4", "w_page", "w_password", "w_present", "w_ranking", "w_rate_battle", "w_rate_battle_1",
    "w_replay", "w_replay_end", "w_replay_mode", "w_ringo_short", "w_ruby", "w_rule", "w_rule_etc",
    "w_ryokai", "w_sapphire", "w_save", "w_send_mail", "w_sentaku", "w_share", "w_share_twitter",
    "w_shop", "w_siborikomi", "w_single", "w_single_tap", "w_sound", "w_start", "w_store",
    "w_support", "w_surrender", "w_syosai", "w_syozi_card", "w_syu", "w_tap_start", "w_this_ok",
    "w_to_cpu", "w_to_online", "w_to_online_2", "w_tokusyo_1", "w_tokusyo_2", "w_topaz", "w_trest",
    "w_tugi", "w_tumemasu", "w_turn", "w_tutorial_0", "w_tutorial_1", "w_tutorial_2", "w_twitter",
    "w_uketoru", "w_unei", "w_update", "w_use_gem", "w_watch", "w_with_crystal", "w_with_gold",
    "w_x", "w_yougosyu",
    };
    return keys;
}

// Returns one shared deck, const so that no caller can alter it for the others. Code that wants a
// different deck changes a copy, such as the starter member that ContentRules initialises from
// this one.
const StarterDeck& starter_deck() {
    // Two copies each of twelve cards and one of card 29, ruby.
    static const StarterDeck deck = [] {
        // The lambda runs once and its result initialises the static, which lets a const deck be
        // filled step by step.
        StarterDeck d;
        // Equal to the default in the StarterDeck declaration, but set here so that changing that
        // default leaves this deck alone.
        d.jewel = 2;
        // cards holds no counts, so a pair is two pushes of the same id: 5, 5, 7, 7 and so on, 24
        // entries in all. Two is also the most copies the deck rules allow, so no id may be
        // repeated in this list.
        for (const int id : {5, 7, 9, 59, 73, 100, 123, 195, 226, 249, 250, 340}) {
            d.cards.push_back(id);
            d.cards.push_back(id);
        }
        // The single card brings 24 up to the 25 the deck rules ask for.
        d.cards.push_back(29);
        return d;
    }();
    return deck;
}

}  // namespace kolvex
