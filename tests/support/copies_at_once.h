// Copies of the game at work at the same moment: so many forked children
// that wait for one another and then start together, as copies started by
// the user in two terminals may.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace kroupel::testing {

// Runs body(copy) in each of `copies` children, all let go at once; a child
// ends well when its body says so. Gives how many did not end well (a
// child that could not be started counts among them).
inline int copies_at_once(int copies, const std::function<bool(int copy)>& body) {
    int go[2];
    if (pipe(go) != 0) return copies;
    std::vector<pid_t> children;
    int not_well = 0;
    for (int copy = 0; copy < copies; ++copy) {
        pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            char byte;
            (void)!read(go[0], &byte, 1);  // all start together
            _exit(body(copy) ? 0 : 1);
        }
        if (pid < 0)
            ++not_well;
        else
            children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);  // go
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ++not_well;
    }
    return not_well;
}

}  // namespace kroupel::testing
