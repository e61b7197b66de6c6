/*
 * Lets the player switch the steering keys and the sound in a small box, working directly on the
 * caller's Settings, so a change holds at once and ESC only leaves. The box is drawn once; after
 * that the key loop redraws just the two setting lines, whose labels come from Settings, and
 * clicks after each switch.
 */
#include "shell/settings_screen.h"

#include <cstdint>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/shared_routines.h"
#include "console/text_attribute.h"
#include "texts/texts.h"

namespace kroupel {

namespace {

constexpr std::uint8_t STEERING_LINE = 1;
constexpr std::uint8_t SOUND_LINE = 2;

// Both lines are 25 cells wide whatever the label, so a redraw leaves
// nothing of the old label behind.
void draw_steering_line(Console& console, const Settings& settings, TextAttribute attribute) {
    console.set_text_attribute(attribute);
    console.move_cursor(20, 20);
    ShortString<25> line(texts_for(settings.language).steering_caption);
    line.append(settings.control_label.view());
    console.write_text(line);
}

void draw_sound_line(Console& console, const Settings& settings, TextAttribute attribute) {
    console.set_text_attribute(attribute);
    console.move_cursor(20, 21);
    ShortString<25> line(texts_for(settings.language).sound_caption);
    line.append(settings.sound_label.view());
    console.write_text(line);
}

// The selected line first in the highlight, then the other one plain.
void draw_setting_lines(Console& console, const Settings& settings, std::uint8_t selected) {
    if (selected == STEERING_LINE) {
        draw_steering_line(console, settings, HIGHLIGHT);
        draw_sound_line(console, settings, GREEN_ON_BLACK);
    } else {
        draw_sound_line(console, settings, HIGHLIGHT);
        draw_steering_line(console, settings, GREEN_ON_BLACK);
    }
}

// A short beep, or with the sound off a slightly longer silent pause.
void click(Console& console, const Settings& settings) {
    // The setting is read at the moment of the click, so switching the sound off is answered by
    // silence and switching it on by a beep.
    if (!settings.sound_off) {
        console.tone_start(200);
        console.delay_ms(10);
        console.tone_stop();
    } else {
        console.delay_ms(15);
    }
}

void draw_box(Console& console, const Texts& texts) {
    console.move_cursor(18, 17);
    console.write_text("╔═══════════════════════════╗"_cp);
    console.move_cursor(18, 24);
    console.write_text("╚═══════════════════════════╝"_cp);
    // The blank rows go in before the heading and the closing text, which are written over them.
    // No attribute is set here, so the box takes the one that is current.
    for (int row = 18; row <= 23; ++row) {
        console.move_cursor(18, row);
        console.write_text("║                           ║"_cp);
    }
    console.move_cursor(20, 18);
    console.write_text(texts.settings_heading);
    console.move_cursor(20, 23);
    console.write_text(texts.settings_back);
}

}  // namespace

void settings_screen(Console& console, Settings& settings) {
    std::uint8_t selected = STEERING_LINE;
    draw_box(console, texts_for(settings.language));
    draw_setting_lines(console, settings, selected);
    console.reads_keys({KeysRead::UP_DOWN | KeysRead::ENTER | KeysRead::ESC});
    // Keys typed before the box appeared are dropped, so they cannot switch a setting unseen.
    flush_keyboard(console);

    std::uint8_t code = 0;
    do {
        code = console.read_key();
        if (code == KEY_EXTENDED) {
            // An extended key comes as two codes, and the second must be read here or the next
            // round would take it for a key of its own.
            code = console.read_key();
            if (code == SCAN_UP || code == SCAN_DOWN) {
                // With just two lines, up and down do the same: from either line both lead to the
                // other.
                selected = selected == STEERING_LINE ? SOUND_LINE : STEERING_LINE;
                draw_setting_lines(console, settings, selected);
            }
        } else if (code == KEY_ENTER && selected == STEERING_LINE) {
            set_letter_keys(settings, !settings.letter_keys);
            // The redraw has to follow the setter, because it prints the label held in settings.
            draw_setting_lines(console, settings, selected);
            click(console, settings);
        } else if (code == KEY_ENTER && selected == SOUND_LINE) {
            set_sound_off(settings, !settings.sound_off);
            draw_setting_lines(console, settings, selected);
            click(console, settings);
        }
        // The second code of an extended key counts here as the key read last.
    } while (code != KEY_ESC);
    click(console, settings);
}

}  // namespace kroupel
