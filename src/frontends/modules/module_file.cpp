#include "frontends/modules/module_file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace kroupel {

namespace {

// The folder the running program is in; empty when it cannot be told.
std::string program_folder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string program(path, std::size_t(length));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string{} : program.substr(0, slash);
}

}  // namespace

void* module_symbol(const char* file_name, const char* symbol, std::string& problem) {
    // Only these two places, both fixed: nothing from outside chooses what
    // code is loaded.
    std::vector<std::string> places = {KROUPEL_MODULE_DIR};
    if (std::string beside = program_folder(); !beside.empty() && beside != places.front())
        places.push_back(beside);
    problem.clear();
    for (const std::string& place : places) {
        const std::string path = place + "/" + file_name;
        if (access(path.c_str(), R_OK) != 0) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            problem = why ? why : path + ": cannot be loaded";
            continue;
        }
        // Never closed: its code runs to the end of the program.
        if (void* found = dlsym(module, symbol)) return found;
        problem = path + ": no " + symbol;
    }
    if (problem.empty()) problem = std::string(file_name) + " is not installed";
    return nullptr;
}

}  // namespace kroupel
