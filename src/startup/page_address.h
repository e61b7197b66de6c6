// The page's address as the command line's options: ?lang=cs or ?lang=en
// for the language of the texts (in either case), ?random for fields that
// differ from run to run, ?daily for the field of the day.
#pragma once

#include <string>
#include <string_view>

#include "startup/launch_options.h"

namespace kroupel {

struct PageAddress {
    LaunchOptions options;
    // What the page tells below the picture, in both languages since the
    // address did not say which (a language it does not know); empty when
    // all is well.
    std::string notice;
};

// query is the address's search part, with or without its leading "?".
// Other names are left alone; the last lang counts.
PageAddress read_page_address(std::string_view query);

}  // namespace kroupel
