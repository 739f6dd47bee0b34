// Writes the walkthrough page: escape-walkthrough OUT.html
#include <cstdio>
#include <string>

#include "game/services/walkthrough.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: escape-walkthrough OUT.html\n");
        return 2;
    }
    const std::string page = game::walkthroughPage();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    // The result is kept instead of returned at once, so that the file is closed after a short
    // write too. Buffered bytes may reach the disk only in fclose, hence its own check.
    const bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "escape-walkthrough: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
