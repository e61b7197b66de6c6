// The page's address as the launcher's options: ?lang=cs or ?lang=en for the
// language of the texts, ?random for fields that differ from run to run,
// ?daily for the field of the day.
#pragma once

#include <string_view>

#include "frontends/native/launch_options.h"

namespace kroupel {

// query is the address's search part, with or without its leading "?".
// Unknown names and values are left alone: a page has no usage to print.
LaunchOptions page_options(std::string_view query);

}  // namespace kroupel
