#pragma once
// escape-drive: plays the game headless from a script, one command per line.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace game {
class Game;
}

namespace drive {

struct Result {
    int status = 0;  // 0 ok, 1 an expect failed, 2 a bad script
    std::string message;
};

class Driver {
  public:
    // storeDir: where the persistent store lives (kept between restarts).
    Driver(std::filesystem::path storeDir, std::ostream& out);
    ~Driver();
    // Runs a whole script; stops at the first failing line.
    Result run(std::istream& script);
    // Runs one line (lineNo for messages).
    Result line(const std::string& text, int lineNo);
    game::Game& game() { return *game_; }

    // A replayed step taps what is there: a tap whose clip is gone, hidden or covered, and
    // an `item` that is no longer held, are skipped instead of failing or landing elsewhere.
    bool lenient = false;

    // What a player does about an advertisement in the way: waits out the break and closes
    // the full-screen advertisement on screen by its close button.
    Result dismissAds(int lineNo);

  private:
    Result exec(const std::string& text, int lineNo);
    Result tapItem(int item, int lineNo);
    bool guardInventory_ = false;
    bool dismissAds_ = false;
    bool dismissing_ = false;
    int storeFault_ = 0;  // errno every save fails with (0: none)
    void boot();
    std::filesystem::path storeDir_;
    std::ostream& out_;
    std::unique_ptr<game::Game> game_;
};

}  // namespace drive
