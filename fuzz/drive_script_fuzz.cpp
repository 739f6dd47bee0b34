// Fuzzes the driver's script reader: the input is an escape-drive script, run on a fresh game
// over a store of its own. Lines that would write files (screenshot) are left out, and
// inputs that ask for long stretches of virtual time are skipped: both are the
// driver working as meant, not reading a script. Over two minutes of virtual time in all is
// skipped too, to keep each input quick.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "apps/drive/driver.h"

namespace fs = std::filesystem;

namespace {

// Virtual milliseconds a wait or ticks line asks for; 0 for any other line.
double askedMs(const std::string& word, const std::string& arg) {
    if (word != "wait" && word != "ticks") return 0;
    try {
        const double v = std::stod(arg);
        if (!std::isfinite(v) || v < 0) return 0;  // the driver refuses those itself
        return word == "wait" ? v : v * 1000.0 / 30.0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::string script, line;
    int lines = 0;
    double asked = 0;
    while (std::getline(in, line)) {
        if (++lines > 200) return 0;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word, arg;
        words >> word >> arg;
        if (word == "screenshot") {
            script += "\n";  // keeps the line numbers
            continue;
        }
        asked += askedMs(word, arg);
        if (asked > 120000) return 0;
        script += line + "\n";
    }
    static const fs::path dir =
        fs::temp_directory_path() / ("escape-fuzz-drive-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::ostringstream out;
    {
        drive::Driver driver(dir, out);
        std::istringstream lines2(script);
        driver.run(lines2);
    }
    fs::remove_all(dir);
    return 0;
}
