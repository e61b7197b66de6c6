// A console on the virtual device, and the few helpers the tests read it with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "frontends/virtual/virtual_device.h"

namespace kroupel::testing {

// The UTF-8 text of a code page 437 byte string.
std::string to_utf8(std::string_view cp437);

struct VirtualConsole {
    VirtualDevice device;
    Console console{device};

    // The whole row, 80 characters, as UTF-8.
    std::string row_text(int row) const;
    // The row without its trailing spaces.
    std::string trimmed_row(int row) const;
    // length characters from (column, row), as UTF-8.
    std::string text_at(int column, int row, int length) const;
    std::uint8_t char_at(int column, int row) const { return console.screen().at(column, row).ch; }
    TextAttribute attribute_at(int column, int row) const {
        return console.screen().at(column, row).attribute;
    }
    std::int64_t clock_ms() const { return device.clock_ms(); }
    const std::vector<ToneRecord>& tones() const { return device.tones(); }
    // Key codes that have reached the console's queue and are still unread,
    // and keys scheduled that have not arrived yet; reads nothing.
    std::size_t keys_to_come() const { return device.keys_to_come(); }

    // Runs body until the program waits for a key that will never come;
    // fails the test if body returns instead.
    void run_until_starved(const std::function<void()>& body);
};

}  // namespace kroupel::testing
