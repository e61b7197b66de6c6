// What the command line asked for, handed by the launcher to the front end
// it starts. A front end reads only the fields it knows.
#pragma once

namespace kroupel {

struct LaunchOptions {
    // Fields of options that every front end takes go here.
};

}  // namespace kroupel
