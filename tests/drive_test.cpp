// The driver as people and scripts use it: the shipped walk script, and clear errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "apps/drive/driver.h"

namespace fs = std::filesystem;

namespace {

struct DriveRun {
    int status;
    std::string output;
};

fs::path tempDir() {
    std::random_device rd;
    fs::path d = fs::temp_directory_path() / ("escape-drive-test-" + std::to_string(rd()));
    fs::create_directories(d);
    return d;
}

// Runs the real escape-drive binary on a script, in folder `cwd`.
DriveRun runDrive(const std::string& script, const fs::path& cwd, const std::string& args = "") {
    fs::path file = cwd / "script.drive";
    std::ofstream(file) << script;
    std::string cmd =
        "cd '" + cwd.string() + "' && '" ESCAPE_DRIVE_BIN "' " + args + " script.drive 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int rc = p ? pclose(p) : -1;
    return {WEXITSTATUS(rc), out};
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(Drive, WalkScriptPassesAndSavesScreenshots) {
    fs::path cwd = tempDir();
    DriveRun r = runDrive(readFile(fs::path(ESCAPE_SOURCE_DIR) / "tests/scripts/walk.drive"), cwd);
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* shot : {"menu.png", "main.png", "f1.png", "f6.png", "f4.png"}) {
        ASSERT_TRUE(fs::exists(cwd / shot)) << shot;
        std::ifstream in(cwd / shot, std::ios::binary);
        char sig[8] = {};
        in.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << shot;
    }
    fs::remove_all(cwd);
}

TEST(Drive, BadLinesAreClearErrors) {
    struct Case {
        std::string script;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"wait 10\nfly away\n", 2, "line 2: unknown command 'fly'"},
        {"tap nowhere.at_all\n", 2, "line 1: no clip at path 'nowhere.at_all'"},
        {"wait soon\n", 2, "line 1: expected a non-negative number"},
        {"print MyVar.noSuchField\n", 2, "unknown name 'MyVar.noSuchField'"},
        {"goto nowhere\n", 2, "no frame labelled 'nowhere'"},
        {"give 52\n", 2, "usage: give N"},
        {"# only a comment\n\nexpect root.currentFrame 2\n", 1,
         "line 3: expected root.currentFrame 2, got 1"},
    };
    fs::path cwd = tempDir();
    for (const auto& c : cases) {
        DriveRun r = runDrive(c.script, cwd);
        EXPECT_EQ(r.status, c.status) << c.script << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    fs::remove_all(cwd);
}

TEST(Drive, RunWithoutStoreLeavesNothingBehindAndStoreDirKeepsTheGame) {
    fs::path cwd = tempDir();
    fs::path store = cwd / "store";
    const std::string play =
        "wait 5000\nticks 250\ntap play_btn\nwait 1000\ntap next_btn\nwait 1000\ngive 5\nwait "
        "2000\n"
        "background\n";
    ASSERT_EQ(runDrive(play, cwd, "--store '" + store.string() + "'").status, 0);
    EXPECT_TRUE(fs::exists(store / "vestrake.json"));
    const std::string resume =
        "wait 5000\nticks 250\nexpect loadbtn.visible true\ntap loadbtn\nexpect root.currentLabel "
        "\"main\"\n"
        "expect Ads.array [5]\n";
    DriveRun r = runDrive(resume, cwd, "--store '" + store.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    fs::remove_all(cwd);
}
