#pragma once
// Pictures by name. A picture is an SVG text with its own size (its viewBox, in stage
// pixels); the engine holds none of its own: the game hands the stage a book of them, and
// the stage hands it to every canvas it draws on.
#include <span>
#include <string_view>
#include <vector>

namespace plat {

struct PictureFile {
    std::string_view name;  // e.g. "ui/arrow-left"
    std::string_view svg;   // the whole file
    float w = 0, h = 0;     // the viewBox size
};

class PictureBook {
  public:
    virtual ~PictureBook() = default;
    // Null when no picture has that name.
    virtual const PictureFile* find(std::string_view name) const = 0;
    // Every picture, in name order.
    virtual std::span<const PictureFile> all() const = 0;
};

// A book over a table that outlives it (the generated one), looked up by binary search.
class PictureTable : public PictureBook {
  public:
    explicit PictureTable(std::span<const PictureFile> files);
    const PictureFile* find(std::string_view name) const override;
    std::span<const PictureFile> all() const override { return files_; }

  private:
    std::vector<PictureFile> files_;
};

}  // namespace plat
