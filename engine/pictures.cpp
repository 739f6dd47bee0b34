#include "engine/pictures.h"

#include <algorithm>

namespace plat {

PictureTable::PictureTable(std::span<const PictureFile> files)
    : files_(files.begin(), files.end()) {
    std::sort(files_.begin(), files_.end(),
              [](const PictureFile& a, const PictureFile& b) { return a.name < b.name; });
}

const PictureFile* PictureTable::find(std::string_view name) const {
    auto it = std::lower_bound(files_.begin(), files_.end(), name,
                               [](const PictureFile& f, std::string_view n) { return f.name < n; });
    return it != files_.end() && it->name == name ? &*it : nullptr;
}

}  // namespace plat
