/*
 * Sets the flags and the language so that each flag's label is fetched anew from the texts of the
 * current language.
 */
#include "state/settings.h"

#include "texts/texts.h"

namespace kroupel {

void set_letter_keys(Settings& settings, bool letter_keys) {
    const Texts& texts = texts_for(settings.language);
    settings.letter_keys = letter_keys;
    settings.control_label = letter_keys ? texts.letter_keys_label : texts.arrow_keys_label;
}

void set_sound_off(Settings& settings, bool sound_off) {
    const Texts& texts = texts_for(settings.language);
    settings.sound_off = sound_off;
    settings.sound_label = sound_off ? texts.sound_off_label : texts.sound_on_label;
}

void set_language(Settings& settings, Language language) {
    settings.language = language;
    // Both flags keep their values; the calls only renew the labels. They must follow the new
    // language, which the setters read.
    set_letter_keys(settings, settings.letter_keys);
    set_sound_off(settings, settings.sound_off);
}

}  // namespace kroupel
