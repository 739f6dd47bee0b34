#pragma once
// The page's localStorage as string storage. Every call survives a browser that refuses
// storage altogether (private windows, storage switched off): reads are then absent and
// writes fail.
#include "backends/web/local_store.h"

namespace plat::web {

// The browser's local time as YYYYMMDD-HHMMSS, for naming set-aside copies.
std::string localStamp();

class PageStorage : public StringStorage {
  public:
    std::optional<std::string> get(const std::string& key) const override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
};

}  // namespace plat::web
