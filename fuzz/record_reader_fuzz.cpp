// Fuzzes the saved record's reader: the bytes of the store file go through the file store's
// load, the menu's check, and when that offers Continue, the load, the scene entry and a few
// seconds of both clocks. One game serves every input; each input gets a store of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "apps/platforms.h"
#include "backends/sdl/file_store.h"
#include "game/game.h"
#include "game/state/my_var.h"

namespace fs = std::filesystem;

namespace {

struct Harness {
    fs::path dir = fs::temp_directory_path() / ("escape-fuzz-record-" + std::to_string(::getpid()));
    std::unique_ptr<game::Game> game;

    Harness() {
        fs::remove_all(dir);
        game = std::make_unique<game::Game>(game::headlessPlatform(dir / "game"));
        game->start();
        game->stage().advanceMs(5000);
        game->stage().advanceTicks(260);
    }
    ~Harness() { fs::remove_all(dir); }

    void run(const uint8_t* data, size_t size) {
        const fs::path storeDir = dir / "input";
        fs::remove_all(storeDir);
        fs::create_directories(storeDir);
        std::ofstream(storeDir / "vestrake.json", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        auto store = plat::FileStore::open(storeDir, "vestrake");
        plat::KeyValueStore* own = game::MyVar.so;
        game::MyVar.so = store.get();

        game::Ads& a = game->ads();
        plat::Stage& st = game->stage();
        st.fromOutside([&] {
            a.gotoAndStop("playpage");
            a.frame2();
            if (a.ch("loadbtn").visible) {
                plat::PointerEvent e;
                a.loadbtn_fun(e);
            }
        });
        st.advanceMs(3000);
        // Back to the menu as play again would, ready for the next input.
        st.fromOutside([&] {
            a.allremovedfuns();
            a.resetvaribl();
            game::MyVar.reset_fun();
            a.gametimeStart = false;
            a.gotoAndStop("playpage");
        });
        st.advanceMs(100);
        game::MyVar.so = own;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    h.run(data, size);
    return 0;
}
