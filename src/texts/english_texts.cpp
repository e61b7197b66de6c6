// The game's texts in English, each as long as its place on the screen
// allows. The menu's items have the lengths that put them on the same
// columns as the Czech ones.
#include "texts/texts.h"

namespace kroupel {

// clang-format off
constexpr Texts ENGLISH_TEXTS = {
    .presenter = "MELDANIX presents:"_cp,
    .version = "Version 1.1"_cp,
    .title_prompt = "Press any key to continue"_cp,

    .menu_heading = "Kroupel TOBLI - menu:"_cp,
    .menu_items = {"GO!"_cp, "KEYS & SOUND"_cp, "RECORDS"_cp, "GAME HELP"_cp, "QUIT"_cp},

    .settings_heading = "Keys and sound settings"_cp,
    .settings_back = "Back to the menu:     ESC"_cp,
    .steering_caption = "Controls: "_cp,
    .sound_caption = "Sound:    "_cp,
    .arrow_keys_label = "     Arrow keys"_cp,
    .letter_keys_label = "        Z,X,L,P"_cp,
    .sound_on_label = "             On"_cp,
    .sound_off_label = "            Off"_cp,

    .instructions_back = "ESC to go back"_cp,
    .instruction_lines = {
        "KROUPEL  TOBLI - Instructions:"_cp,
        "          Kroupel TOBLI is a simple \"action\" game.  The player steers the"_cp,
        "kroupel, which keeps eating everything in its way, clear of the edge of the"_cp,
        "playing field, of its own body and of the poison scattered over the field."_cp,
        "On the other hand, the kroupel feeds on the food scattered over the field."_cp,
        "When the kroupel eats food, it grows by one segment and the player scores a"_cp,
        "point. The aim of the game is to score as many points as possible."_cp,
        "What the menu offers:"_cp,
        "GO!          "_cp,
        "starts a game. ESC ends the game."_cp,
        "KEYS & SOUND "_cp,
        "lets you change the kroupel's controls (the arrow keys or"_cp,
        "the keys Z,X,P,L) and turn the sound effects off or on."_cp,
        "RECORDS      "_cp,
        "shows the table of the most successful players."_cp,
        "GAME HELP    "_cp,
        "shows this text."_cp,
        "QUIT         "_cp,
        "quits the program, but first asks whether you really"_cp,
        "mean it."_cp,
        "What the characters on the field mean:"_cp,
        "O ... Food, ▓ ... Poison, # ... TOBLI's head, * ... TOBLI's body."_cp,
    },

    .back_to_menu_prompt = "Press any key for the main menu"_cp,

    .quit_question = "Are you sure?   "_cp,
    .quit_yes_key = 'Y',
    .quit_no_key = 'N',

    .status_steering = "Controls: "_cp,
    .status_sound = "       Sound:"_cp,
    .status_quit = "         Quit: "_cp,
    .score_label = "SCORE: "_cp,
    .death_by_body = "I WON'T EAT MYSELF!!!!"_cp,
    .death_by_poison = "I JUST ATE POISON...   I'M DYING!!!!"_cp,
    .death_by_wall = "I CRASHED...  I'M DYING!!!!"_cp,
    .field_eaten = "I ATE EVERYTHING...  I'VE WON!!!!"_cp,

    .score_announcement = " YOUR SCORE:  "_cp,
    .verdict_qualified = "THAT EARNS A PLACE AMONG THE BEST PLAYERS!"_cp,
    .verdict_not_qualified = "THAT'S NICE, BUT WE'VE SEEN IT BEFORE!"_cp,
    .initials_prompt = "Your initials?   .........."_cp,

    .table_title = "│             THE BEST PLAYERS              │"_cp,
    .table_when = "│            │      │          WHEN         │"_cp,
    .table_who_score = "│   PLAYER   │ PTS  ├────────────┬──────────┤"_cp,
    .table_date_time = "│            │      │    DATE    │   TIME   │"_cp,
};
// clang-format on

}  // namespace kroupel
