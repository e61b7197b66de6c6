// One kept file in its folder, for the store's policy (store/kept_store.h):
// read whole; replaced whole under the folder's lock file (flock) through a
// temporary file flushed to the disk and renamed over it; a damaged one
// moved aside under a name of its own.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "frontends/file_store/kept_file.h"
#include "frontends/file_store/kept_folders.h"
#include "store/kept_place.h"

namespace kroupel {

// One kept file in its folder, with the folder's lock file beside it.
class FileKeptPlace : public KeptPlace {
public:
    // now: the time a damaged file is set aside at, for its name; a file
    // larger than largest is damaged.
    FileKeptPlace(KeptFolder folder, std::string file, std::string lock_file,
                  std::function<std::time_t()> now = [] { return std::time(nullptr); },
                  std::size_t largest = LARGEST_KEPT_FILE);

    KeptPlaceName name() const override;
    KeptRead read_whole() override;
    KeptReplaced replace_whole(int wait_ms,
                               const std::function<KeptChange(const KeptRead& now)>& change) override;
    // A temporary file that a save cut off left (file.new): removed when no
    // other copy is saving right then.
    void remove_leftovers() override;

    std::string path() const { return folder_.path + "/" + file_; }

private:
    KeptFolder folder_;
    std::string file_;
    std::string lock_file_;
    std::function<std::time_t()> now_;
    std::size_t largest_;
};

}  // namespace kroupel
