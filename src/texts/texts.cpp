/*
 * Picks the table of texts for a language; everything but English gets Czech.
 */
#include "texts/texts.h"

namespace kroupel {

const Texts& texts_for(Language language) {
    return language == Language::english ? ENGLISH_TEXTS : CZECH_TEXTS;
}

}  // namespace kroupel
