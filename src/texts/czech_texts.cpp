// The original's texts, Czech written without most diacritics as it was.
#include "texts/texts.h"

namespace kroupel {

// clang-format off
constexpr Texts CZECH_TEXTS = {
    .presenter = "MELDANIX uvádí hru:"_cp,
    .version = "Verze 1. 1."_cp,
    .title_prompt = "Stiskni libovolnou klávesu"_cp,

    .menu_heading = "Kroupel TOBLI - menu :"_cp,
    .menu_items = {"HRA"_cp, "ZMENA KLAVES"_cp, "TABULKA"_cp, "INSTRUKCE"_cp, "KONEC"_cp},

    .settings_heading = "Zmena  ovladani  programu"_cp,
    .settings_back = "Navrat do menu :      ESC"_cp,
    .steering_caption = "Ovladani: "_cp,
    .sound_caption = "Zvuk    : "_cp,
    .arrow_keys_label = "Kurzorove sipky"_cp,
    .letter_keys_label = "        Z,X,L,P"_cp,
    .sound_on_label = "         Zapnut"_cp,
    .sound_off_label = "         Vypnut"_cp,

    .instructions_back = "ESC pro návrat"_cp,
    .instruction_lines = {
        "KROUPEL  TOBLI - Instrukce:"_cp,
        "          Kroupel TOBLI je jednoducha \"akcni\" hra.  Pri hre hrac ovlada pohyb"_cp,
        "kroupela,  ktery neustale pozira vse, co mu stoji v ceste,  tak aby se vyhnul"_cp,
        "hranici hraci plochy, vlastnimu telu a jedu, ktery je rozmisten po hraci plo-"_cp,
        "se.  Naopak se kroupel vykrmuje potravou rozmistenou po hraci plose. Pozre-li"_cp,
        "kroupel potravu, prodlouzi se o jeden clanek a hrac ziskava bod. Cilem hry je"_cp,
        "ziskat maximalni pocet bodu."_cp,
        "Popis menu programu:"_cp,
        "HRA          "_cp,
        "spusti hru. Hru lze ukoncit klavesou ESC."_cp,
        "ZMENA KLAVES "_cp,
        "umoznuje zmenit ovladani kroupela (kurzorove sipky nebo"_cp,
        "klavesy Z,X,P,L) a vypnout nebo zapnout zvukove efekty."_cp,
        "TABULKA      "_cp,
        "zobrazi tabulku nejuspesnejsich hracu teto hry."_cp,
        "INSTRUKCE    "_cp,
        "zobrazi tento text."_cp,
        "KONEC        "_cp,
        "ukonci praci s programem, ale predtim jste dotazani zda"_cp,
        "to myslite vazne."_cp,
        "Vyznam nekterych znaku:"_cp,
        "O ... Potrava, ▓ ... Jed, # ... Hlava Tobliho, * ... Telo Tobliho."_cp,
    },

    .back_to_menu_prompt = "Stiskni cokoli pro návrat do menu"_cp,

    .quit_question = "Jsi si jist ?   "_cp,
    .quit_yes_key = 'A',
    .quit_no_key = 'N',

    .status_steering = "Ovládání: "_cp,
    .status_sound = "        Zvuk:"_cp,
    .status_quit = "        Konec: "_cp,
    .score_label = "SKORE: "_cp,
    .death_by_body = "SEBE SAM NESEZERU !!!!"_cp,
    .death_by_poison = "PRAVE JSEM SEZRAL JED...   UMIRAM !!!!"_cp,
    .death_by_wall = "NARAZIL JSEM...  UMIRAM !!!!"_cp,
    .field_eaten = "SEZRAL JSEM VSE...  VYHRAL JSEM !!!!"_cp,

    .score_announcement = "TVUJ  VYKON:  "_cp,
    .verdict_qualified = "TO SI ZASLOUZI ZAPIS DO TABULKY NEJLEPSICH !"_cp,
    .verdict_not_qualified = "TO JE SICE HEZKE, ALE UZ TO TU JEDNOU BYLO !"_cp,
    .initials_prompt = "Tvoje inicialy ? .........."_cp,

    .table_title = "│           TABULKA  NEJLEPSICH             │"_cp,
    .table_when = "│            │      │         KDY ?         │"_cp,
    .table_who_score = "│   KDO ?    │ JAK? ├────────────┬──────────┤"_cp,
    .table_date_time = "│            │      │   DATUM    │   CAS    │"_cp,
};
// clang-format on

}  // namespace kroupel
