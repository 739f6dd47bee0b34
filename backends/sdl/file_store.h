#pragma once
// The save file: dir/name.json, one pretty-printed JSON object in record order.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/common/record_codec.h"
#include "host/store.h"

namespace plat {

class FileStore : public KeyValueStore {
  public:
    using WriteFn = std::function<ssize_t(int fd, const void* data, size_t n)>;

    // Creates dir if missing (each new folder 0700; one that exists keeps its permissions).
    // Never fails: an unusable file is set aside and the store starts empty; stale temp
    // files of dead processes are removed.
    static std::unique_ptr<FileStore> open(const std::filesystem::path& dir,
                                           const std::string& name);

    void write(const std::string& key, Value v) override;
    std::optional<Value> read(const std::string& key) const override;
    // Writes a temp file (0600) beside the save and renames it over; a folder removed
    // meanwhile is made again.
    bool flush() override;
    SaveFailure lastFailure() const override { return lastFailure_; }
    void clear() override;
    size_t size() const override;
    std::vector<std::string> keys() const override;
    void setAside(const std::string& reason) override;

    // Where the last set-aside file went ("" if none).
    std::string lastSetAsidePath() const { return lastSetAside_; }
    const std::filesystem::path& path() const { return path_; }

    // Replaces ::write during flush, so tests can run the disk out of space.
    void setWriteFunction(WriteFn fn) { writeFn_ = std::move(fn); }
    // Every flush from now on fails as if the temp file could not be made, with errno `err`
    // (ENOSPC: a full disk, EROFS: a read-only folder); 0 ends it. For scripts without root.
    void failFlushesWith(int err) { injectedError_ = err; }

  private:
    FileStore(std::filesystem::path dir, std::string name);
    void load();
    void removeStaleTemps() const;
    bool writeAll(int fd, const std::string& bytes, std::string& error, int& err) const;
    int openTemp(const std::filesystem::path& tmp) const;

    std::filesystem::path dir_;
    std::string name_;
    std::filesystem::path path_;
    Record record_;
    std::string lastSetAside_;
    WriteFn writeFn_;
    SaveFailure lastFailure_ = SaveFailure::None;
    int injectedError_ = 0;
};

}  // namespace plat
