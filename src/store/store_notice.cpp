/*
 * Builds the one sentence that tells the player about a StoreNotice, in English or Czech. Both
 * languages work alike: the parts that name what was kept, where, and what was wrong are made
 * first, then the kind of notice picks how they are joined. The problem arrives in English words
 * from the code that met it, so the Czech side first passes it through czech_problem, which knows
 * those words by exact match. A problem reworded elsewhere therefore needs its entry here changed
 * too, or it shows up in English inside a Czech sentence.
 */
#include "store/store_notice.h"

#include <string_view>

namespace kroupel {

namespace {

std::string english(const StoreNotice& n) {
    // Whatever is neither of the first two reads as "games", so a new KeptWhat needs its own
    // branch here and in czech.
    const std::string what = n.what == KeptWhat::best_players ? "best players"
                             : n.what == KeptWhat::settings   ? "settings"
                                                              : "games";
    const std::string where = n.place.file ? n.place.name : "the local storage (" + n.place.name + ")";
    // Shared by the two kinds below that say only this before what became of the text.
    // not_set_aside spells it out again, because "nor moved aside" has to join the same clause.
    const std::string unread = "the " + what + " in " + where + " could not be read (" + n.problem + ")";
    // There is no default, so a compiler that checks switches over enums can point out a kind
    // added without its sentence. The empty string at the end is only for a value outside the
    // enum.
    switch (n.kind) {
        case StoreNotice::Kind::left_as_is:
            return unread + (n.place.file ? "; the file was left as it is, and nothing was written over it"
                                          : "; they were left as they are");
        case StoreNotice::Kind::set_aside:
            return unread + (n.place.file ? "; the file was moved to " + n.aside +
                                                ", and what could be read of it is kept in a new one"
                                          : "; they were moved to the local storage (" + n.aside +
                                                "), and what could be read of them is kept anew");
        case StoreNotice::Kind::not_set_aside:
            return "the " + what + " in " + where + " could not be read (" + n.problem +
                   "), nor moved aside (" + n.aside_problem + ")" +
                   (n.place.file ? "; the file was left as it is, and nothing will be kept"
                                 : "; they were left as they are, and nothing will be kept");
        case StoreNotice::Kind::not_kept:
            // For the local storage the sentence stops at the problem: it names no place and says
            // nothing of what was there before.
            if (!n.place.file) return "the " + what + " could not be kept: " + n.problem;
            return "the " + what + " could not be kept in " + where + " (" + n.problem +
                   "); what was there is as it was";
        // Leaves out the place, as there is none to name.
        case StoreNotice::Kind::no_place: return "the " + what + " were not kept: " + n.problem;
    }
    return "";
}

// "1 řádek není", "2 řádky nejsou", "5 řádků není".
std::string czech_lines(std::string_view count_text, std::string_view rest) {
    // Counts on digits only, which czech_problem checks before calling. The whole number picks the
    // form, not its last digit: 22 takes the third form, as 5 does, and so does 0.
    long count = 0;
    for (char ch : count_text) count = count * 10 + (ch - '0');
    std::string lines = std::string(count_text) + (count == 1                 ? " řádek není"
                                                   : count >= 2 && count <= 4 ? " řádky nejsou"
                                                                              : " řádků není");
    // The Czech noun stays in the singular for any count, so "a setting" and "settings" end in the
    // same word.
    return lines + (rest == "a row of the table" ? " řádkem tabulky" : " nastavením");
}

// The plain words of a problem in Czech; what the system says (its error
// texts) stays as it says it.
std::string czech_problem(const std::string& problem) {
    struct Words {
        std::string_view english, czech;
    };
    // Compared whole, letter for letter, with the problem. Several of the texts are set in
    // framed_lines in text_lines.cpp; a changed letter there or here makes the lookup miss.
    static constexpr Words WORDS[] = {
        {"it is empty", "je prázdný"},
        {"it is written in another version of the format", "je zapsán v jiné verzi formátu"},
        {"its first line does not name the format", "jeho první řádek neuvádí formát"},
        {"it stops before its end line, as if cut off", "končí před svým posledním řádkem, jako by byl useknut"},
        {"there is more after its end line", "za jeho posledním řádkem je ještě něco"},
        {"a line is not the start of a row's game", "řádek není začátkem hry některého řádku tabulky"},
        {"it is far larger than anything the game writes", "je mnohem větší než cokoli, co hra zapisuje"},
        {"it is a symbolic link, not a plain file", "je to symbolický odkaz, ne obyčejný soubor"},
        {"it is not a plain file", "není to obyčejný soubor"},
        {"another copy of the game held its lock file for too long",
         "jiná spuštěná hra držela svůj zámek příliš dlouho"},
        {"another tab of the game held its lock for too long",
         "hra v jiné záložce držela svůj zámek příliš dlouho"},
        {"the browser does not let the page use its local storage",
         "prohlížeč stránce nedovolí používat místní úložiště"},
        {"the browser's local storage is full or forbidden", "místní úložiště prohlížeče je plné nebo zakázané"},
        {"neither XDG_DATA_HOME nor HOME is set to a folder", "ani XDG_DATA_HOME, ani HOME neudává složku"},
        {"neither XDG_CONFIG_HOME nor HOME is set to a folder", "ani XDG_CONFIG_HOME, ani HOME neudává složku"},
    };
    for (const Words& w : WORDS)
        if (problem == w.english) return std::string(w.czech);
    // These texts carry a number, so they cannot stand in the table. "3 lines are not settings"
    // misses the first pattern and meets the second at 1, which gives the count "3" and the rest
    // "settings", and so "3 řádky nejsou nastavením".
    for (std::string_view middle : {" line is not ", " lines are not "}) {
        std::size_t at = problem.find(middle);
        // At 0 there would be no count before the words, and an empty count would pass the digit
        // test below and read as 0.
        if (at == std::string::npos || at == 0) continue;
        std::string_view count = std::string_view(problem).substr(0, at);
        // Other texts may hold the same words by chance. Unless digits alone stand before them and
        // a known ending after them, the problem is passed on unchanged.
        if (count.find_first_not_of("0123456789") != std::string_view::npos) continue;
        std::string_view rest = std::string_view(problem).substr(at + middle.size());
        if (rest == "a row of the table" || rest == "a setting" || rest == "settings")
            return czech_lines(count, rest);
    }
    return problem;
}

// Follows english kind by kind, but its sentences end with a full stop, which the English ones
// leave to whoever prints them.
std::string czech(const StoreNotice& n) {
    // In the accusative, as the object of "přečíst" and "uložit". A sentence that needs another
    // case cannot use it.
    const std::string what = n.what == KeptWhat::best_players ? "tabulku nejlepších hráčů"
                             : n.what == KeptWhat::settings   ? "nastavení"
                                                              : "uložené hry";
    // Fits after "přečíst" only. Saving takes "do souboru", so not_kept puts the file's name in by
    // itself.
    const std::string where = n.place.file ? "v souboru " + n.place.name
                                           : "v místním úložišti prohlížeče (" + n.place.name + ")";
    const std::string problem = czech_problem(n.problem);
    const std::string unread = "Nepodařilo se přečíst " + what + " " + where + " (" + problem + ")";
    switch (n.kind) {
        case StoreNotice::Kind::left_as_is:
            return unread + (n.place.file ? "; soubor zůstal, jak byl, a nic se přes něj nezapsalo."
                                          : "; zůstalo, jak bylo.");
        case StoreNotice::Kind::set_aside:
            return unread + (n.place.file ? "; soubor byl přesunut do " + n.aside +
                                                " a co z něj šlo přečíst, se ukládá do nového."
                                          : "; bylo přesunuto do " + n.aside +
                                                " a co z toho šlo přečíst, se ukládá znovu.");
        case StoreNotice::Kind::not_set_aside:
            // Unlike in English, unread can simply be carried on, since "Nepodařilo se" governs
            // both verbs. aside_problem is a second problem with its own words, so it is
            // translated separately.
            return unread + " ani odložit stranou (" + czech_problem(n.aside_problem) + ")" +
                   (n.place.file ? "; soubor zůstal, jak byl, a nic se nebude ukládat."
                                 : "; zůstalo, jak bylo, a nic se nebude ukládat.");
        case StoreNotice::Kind::not_kept:
            if (!n.place.file) return "Nepodařilo se uložit " + what + ": " + problem + ".";
            return "Nepodařilo se uložit " + what + " do souboru " + n.place.name + " (" + problem +
                   "); co tam bylo, zůstalo beze změny.";
        case StoreNotice::Kind::no_place:
            // Here the thing kept is the subject, so it is written out in the nominative with a
            // verb that agrees with it: "neukládá" for the table and the settings, "neukládají"
            // for the games.
            return std::string(n.what == KeptWhat::best_players ? "Tabulka nejlepších hráčů se neukládá"
                               : n.what == KeptWhat::settings   ? "Nastavení se neukládá"
                                                                : "Hry se neukládají") +
                   ": " + problem + ".";
    }
    return "";
}

}  // namespace

// Every language but English gets the Czech sentence, so a third language would need its own
// branch here.
std::string notice_text(const StoreNotice& notice, Language language) {
    return language == Language::english ? english(notice) : czech(notice);
}

}  // namespace kroupel
