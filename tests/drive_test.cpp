// The driver as people and scripts use it: the shipped walk script, and clear errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "apps/drive/driver.h"

namespace fs = std::filesystem;

namespace {

// One finished run of the driver: the exit code as the shell passes it on, and the text it
// printed, without the lines that runDrive drops.
struct DriveRun {
    int status;
    std::string output;
};

// The random number in the name keeps runs that share the system's temporary folder apart. Each
// test takes one folder and removes it as its last step.
fs::path tempDir() {
    std::random_device rd;
    fs::path d = fs::temp_directory_path() / ("escape-drive-test-" + std::to_string(rd()));
    fs::create_directories(d);
    return d;
}

// Runs the real escape-drive binary on a script, in folder `cwd`; standard output and
// error together.
DriveRun runDrive(const std::string& script, const fs::path& cwd, const std::string& args = "") {
    fs::path file = cwd / "script.drive";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the shell command below opens it.
    std::ofstream(file) << script;
    // The command changes folder first, so files written under relative names, such as the
    // screenshots, land in `cwd`. `args` goes in unquoted because it can hold several words, as in
    // "--store '/some/dir'"; a caller with a path in it must add the quotes itself.
    std::string cmd =
        "cd '" + cwd.string() + "' && '" ESCAPE_DRIVE_BIN "' " + args + " script.drive 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    // The lines of operations that say they are not built yet are not the driver's output.
    while (p && fgets(buf, sizeof buf, p))
        if (!std::strstr(buf, ": not built yet")) out += buf;
    // pclose waits for the driver to end and gives a wait status, from which WEXITSTATUS takes the
    // exit code. If popen failed, -1 stands in and reads as exit code 255, which matches none of
    // the codes 0, 1 and 2 the tests expect.
    int rc = p ? pclose(p) : -1;
    return {WEXITSTATUS(rc), out};
}

// Gives the whole file as one string, and an empty string if the file can't be opened.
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
        // A PNG file starts with the byte 0x89 and then the letters "PNG", so the comparison skips
        // the first byte. The zeros make an empty or very short file compare unequal instead of
        // reading leftover memory.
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
        {"wait soon\n", 2, "line 1: expected milliseconds from 0 to 86400000"},
        {"wait 1\nwait nan\n", 2, "line 2: expected milliseconds"},
        {"wait inf\n", 2, "line 1: expected milliseconds"},
        {"wait -5\n", 2, "line 1: expected milliseconds"},
        {"wait 1e300\n", 2, "line 1: expected milliseconds"},
        {"ticks 1e12\n", 2, "line 1: expected a whole number of ticks from 0 to 2592000"},
        {"ticks 2.5\n", 2, "line 1: expected a whole number of ticks"},
        {"tap nan nan\n", 2, "line 1: expected X Y on the stage (X 0 to 800, Y 0 to 480)"},
        {"down 10 -inf\n", 2, "line 1: expected X Y on the stage"},
        {"hit 1e40 3\n", 2, "line 1: expected X Y on the stage"},
        {"give nan\n", 2, "usage: give N"},
        {"give 2.5\n", 2, "usage: give N"},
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

// Two processes share one store folder: the first plays on, takes item 5 and goes to the
// background, the second loads that game and must find the same place and item. The first run is
// an ASSERT because without its saved file the second has nothing to load.
TEST(Drive, RunWithoutStoreLeavesNothingBehindAndStoreDirKeepsTheGame) {
    fs::path cwd = tempDir();
    fs::path store = cwd / "store";
    const std::string play =
        "wait 5000\nticks 250\ninterstitial close\ntap play_btn\nwait 1000\ntap next_btn\nwait "
        "1000\ngive 5\nwait "
        "2000\n"
        "background\n";
    ASSERT_EQ(runDrive(play, cwd, "--store '" + store.string() + "'").status, 0);
    EXPECT_TRUE(fs::exists(store / "vestrake.json"));
    const std::string resume =
        "wait 5000\nticks 250\ninterstitial close\nexpect loadbtn.visible true\ntap "
        "loadbtn\nexpect root.currentLabel "
        "\"main\"\n"
        "expect Ads.array [5]\n";
    DriveRun r = runDrive(resume, cwd, "--store '" + store.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    fs::remove_all(cwd);
}

// Every item gets a process of its own without a store, so Ads.array must hold that one item and
// nothing from the round before.
TEST(Drive, GiveSetsTheFlagOfTheItemTableAndHitTellsOfTheLock) {
    const std::string start =
        "wait 5000\nticks 250\ninterstitial close\ntap play_btn\nwait 1000\ntap next_btn\nwait "
        "1000\n";
    fs::path cwd = tempDir();
    // Items 11 to 17 are where the stored order of the flags differs from the item numbers.
    const std::pair<int, const char*> items[] = {
        {11, "clue1_taken"}, {12, "axe_taken"},    {13, "punch_taken"},
        {14, "rts_taken"},   {15, "punch1_taken"}, {16, "pipe_taken"},
        {17, "icon2_taken"}, {1, "roap_taken"},    {51, "win_taken"}};
    for (const auto& [n, flag] : items) {
        // The hit follows the give with no wait between them, so it meets the lock. The flag and
        // the array are read only after the 2000 ms.
        const std::string script = start + "give " + std::to_string(n) +
                                   "\nhit 400 240\nwait 2000\nexpect MyVar." + flag +
                                   " true\nexpect Ads.array [" + std::to_string(n) + "]\n";
        DriveRun r = runDrive(script, cwd);
        EXPECT_EQ(r.status, 0) << flag << r.output;
        EXPECT_EQ(r.output, "nothing (input locked)\n") << "the fly-in holds the lock";
    }
    // The same point without a give reaches a clip, so the answers above come from the lock and
    // not from an empty spot.
    DriveRun r = runDrive(start + "hit 400 240\n", cwd);
    EXPECT_EQ(r.output, "scene.dor.d3\n") << r.output;
    fs::remove_all(cwd);
}

// The last line, "fly away", would end the run with status 2 if it were reached, so status 0 shows
// that the script stopped at the quit.
TEST(Drive, AQuitEndsTheRunAndSaysSo) {
    fs::path cwd = tempDir();
    DriveRun r = runDrive(
        "wait 5000\nticks 250\ninterstitial close\nkey Back\ntap exitDlg.okBtn\nprint "
        "root.currentLabel\nfly away\n",
        cwd);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("quit"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("playpage"), std::string::npos) << "nothing after the quit runs";
    fs::remove_all(cwd);
}

namespace {
// Brings a fresh game to the frame labelled "main". It is seven lines long, and the line number
// expected in the inventory test counts on that.
const std::string kToMain =
    "wait 5000\nticks 250\ninterstitial close\ntap play_btn\nwait 1000\ntap next_btn\nwait 1000\n";
}

// A "# step" comment opens a step, and each of the two steps has one tap, hence 2 interruptions.
// The two taps in kToMain come before the first step and are not counted.
TEST(Drive, InterruptedRunRestartsAtEveryTapAndReplaysTheStep) {
    fs::path cwd = tempDir();
    const std::string steps =
        "# step walk\ntap Right_btn\nwait 1000\nexpect root.currentLabel \"f4\"\n"
        "# step back\ntap Left_btn\nwait 1000\nexpect root.currentLabel \"main\"\n";
    DriveRun r = runDrive(kToMain + steps, cwd, "--interrupt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("interrupted 2 times over 2 steps"), std::string::npos) << r.output;
    // What only one process remembers does not survive: here the counted seconds, which
    // the replay counts again.
    const std::string once =
        kToMain + "# step walk\ntap Right_btn\nwait 1000\nexpect Ads.timerunss 1\n";
    // The script passes when run straight through, so the status 1 that follows comes from the
    // interruption alone.
    EXPECT_EQ(runDrive(once, cwd).status, 0);
    r = runDrive(once, cwd, "--interrupt");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("step 'walk', replay after the interruption at tap 1"),
              std::string::npos)
        << r.output;
    fs::remove_all(cwd);
}

TEST(Drive, ItemPagesToItsSlotAndTheInventoryGuardHolds) {
    fs::path cwd = tempDir();
    std::string give;
    for (int n = 1; n <= 8; ++n) give += "give " + std::to_string(n) + "\nwait 1500\n";
    // Item 1 came first, so it lies on the second page (slot 7); selecting a selected item
    // leaves it selected.
    DriveRun r = runDrive(kToMain + "guard inventory\n" + give +
                              "item 1\nexpect pannals.content.md1.currentFrame 2\n"
                              "item 8\nexpect pannals.content.md8.currentFrame 2\n"
                              "item 8\nexpect pannals.content.md8.currentFrame 2\n",
                          cwd);
    EXPECT_EQ(r.status, 0) << r.output;
    // A second take of a held item does nothing; a twenty-third item trips the guard.
    r = runDrive(kToMain + "guard inventory\ngive 3\nwait 1500\ngive 3\nexpect Ads.array [3]\n",
                 cwd);
    EXPECT_EQ(r.status, 0) << r.output;
    std::string many;
    for (int n = 1; n <= 23; ++n) many += "give " + std::to_string(n) + "\n";
    r = runDrive(kToMain + "guard inventory\n" + many, cwd);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("line 31: the inventory holds [23, 22, "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("(more than 22 items)"), std::string::npos) << r.output;
    // No item was given in this run, so item 4 can't be on a slot.
    r = runDrive(kToMain + "item 4\n", cwd);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("item 4 is not on a slot"), std::string::npos) << r.output;
    r = runDrive(kToMain + "check score\n", cwd);
    EXPECT_EQ(r.status, 1) << "no end screen yet";
    fs::remove_all(cwd);
}
