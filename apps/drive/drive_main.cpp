// escape-drive: runs the game headless from a script file or standard input.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "apps/drive/driver.h"
#include "apps/drive/interrupted.h"

namespace fs = std::filesystem;

namespace {
void usage() {
    std::cerr << "usage: escape-drive [--store DIR] [--interrupt] [SCRIPT]\n"
                 "Plays the game without a window, one command per line (see the README).\n"
                 "--interrupt: background, restart and Continue at every tap of every\n"
                 "`# step` section, replaying the step after each.\n";
}
}  // namespace

int main(int argc, char** argv) {
    // Stays empty unless --store names a folder, and empty is what later marks the run as
    // temporary.
    fs::path storeDir;
    const char* scriptPath = nullptr;
    bool interrupted = false;
    for (int i = 1; i < argc; ++i) {
        // A --store with nothing after it fails this test, matches no later branch because of its
        // dash, and ends in the usage text with status 2.
        if (std::strcmp(argv[i], "--store") == 0 && i + 1 < argc) {
            storeDir = argv[++i];
        } else if (std::strcmp(argv[i], "--interrupt") == 0) {
            interrupted = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else if (!scriptPath && argv[i][0] != '-') {
            scriptPath = argv[i];
        } else {
            usage();
            return 2;
        }
    }
    // Without --store a run never touches a player's saved game.
    bool temporary = storeDir.empty();
    if (temporary) {
        // A random number in the name keeps runs that go on at the same time out of each other's
        // folder.
        std::random_device rd;
        storeDir = fs::temp_directory_path() / ("escape-drive-" + std::to_string(rd()));
    }
    int status = 0;
    {
        // The driver lives in a block of its own so that its game is gone before the temporary
        // folder is deleted below.
        drive::Driver driver(storeDir, std::cout);
        // If the script cannot be opened, r keeps its default status of 0 and the 2 set below
        // stands.
        drive::Result r;
        if (scriptPath) {
            std::ifstream in(scriptPath);
            if (!in) {
                std::cerr << "escape-drive: cannot read " << scriptPath << "\n";
                status = 2;
            } else {
                r = interrupted ? drive::runInterrupted(driver, in, std::cout) : driver.run(in);
            }
        } else {
            r = interrupted ? drive::runInterrupted(driver, std::cin, std::cout)
                            : driver.run(std::cin);
        }
        if (r.status) {
            std::cerr << "escape-drive: " << r.message << "\n";
            status = r.status;
        }
    }
    if (temporary) {
        // With an error code remove_all does not throw, so a folder that cannot be deleted leaves
        // the exit status alone.
        std::error_code ec;
        fs::remove_all(storeDir, ec);
    }
    return status;
}
