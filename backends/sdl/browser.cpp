#include "backends/sdl/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace plat {

std::vector<std::string> openerArgv(const std::string& opener, const std::string& url) {
    return {opener, url};
}

bool DesktopBrowser::open(const std::string& url) {
    if (!isWebUrl(url)) {
        std::fprintf(stderr, "browser: refusing to open a non-web address\n");
        return false;
    }
    std::vector<std::string> args = openerArgv(opener_, url);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        std::fprintf(stderr, "browser: cannot start %s: %s\n", opener_.c_str(), std::strerror(err));
        return false;
    }
    // Waiting on just this child leaves no zombie and never takes another child's status.
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the opener stays a zombie until the game ends; the page still opens.
        std::fprintf(stderr, "browser: cannot watch %s; it stays unreaped\n", opener_.c_str());
    }
    return true;
}

}  // namespace plat
