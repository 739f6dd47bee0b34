#include "engine/pictures.h"

#include <algorithm>

namespace plat {

PictureTable::PictureTable(std::span<const PictureFile> files)
    : files_(files.begin(), files.end()) {
    // By insertion: the generated table comes nearly in name order (its files are in path
    // order), and this is far less code than std::sort.
    for (size_t i = 1; i < files_.size(); ++i) {
        const PictureFile f = files_[i];
        size_t j = i;
        for (; j > 0 && f.name < files_[j - 1].name; --j) files_[j] = files_[j - 1];
        files_[j] = f;
    }
}

const PictureFile* PictureTable::find(std::string_view name) const {
    auto it = std::lower_bound(files_.begin(), files_.end(), name,
                               [](const PictureFile& f, std::string_view n) { return f.name < n; });
    return it != files_.end() && it->name == name ? &*it : nullptr;
}

}  // namespace plat
