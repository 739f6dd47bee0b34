#pragma once
// Scripted stand-in for FileStore in game tests: no disk, but the same rules for
// what is saved, plus switches to make saving fail.
#include <string>
#include <vector>

#include "backends/common/record_codec.h"
#include "host/store.h"

namespace plat {

class MemoryStore : public KeyValueStore {
  public:
    void write(const std::string& key, Value v) override;
    std::optional<Value> read(const std::string& key) const override;
    bool flush() override;
    SaveFailure lastFailure() const override { return lastFailure_; }
    void clear() override;
    // Bytes the last flushed record takes as a FileStore writes it.
    size_t size() const override { return flushedBytes_; }
    std::vector<std::string> keys() const override { return record_.keys(); }
    void setAside(const std::string& reason) override;

    // The next n flushes return false and save nothing, failing for `why`.
    void failNextFlushes(int n, SaveFailure why = SaveFailure::DiskFull) {
        failuresLeft_ = n;
        failWith_ = why;
    }
    // Every call to flush, failed ones included.
    int flushCount() const { return flushCount_; }
    const std::vector<std::string>& setAsideReasons() const { return setAsideReasons_; }
    // What a restarted game would load.
    const Record& flushedRecord() const { return flushed_; }
    // Like restarting the game: unsaved writes are lost.
    void reopen() { record_ = flushed_; }

  private:
    Record record_;
    Record flushed_;
    size_t flushedBytes_ = 0;
    int failuresLeft_ = 0;
    SaveFailure failWith_ = SaveFailure::DiskFull;
    SaveFailure lastFailure_ = SaveFailure::None;
    int flushCount_ = 0;
    std::vector<std::string> setAsideReasons_;
};

}  // namespace plat
