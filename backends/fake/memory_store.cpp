#include "backends/fake/memory_store.h"

namespace plat {

void MemoryStore::write(const std::string& key, Value v) {
    record_.set(key, std::move(v));
}

std::optional<Value> MemoryStore::read(const std::string& key) const {
    const Value* v = record_.find(key);
    if (!v) return std::nullopt;
    return *v;
}

bool MemoryStore::flush() {
    ++flushCount_;
    lastFailure_ = SaveFailure::None;
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        lastFailure_ = failWith_;
        return false;
    }
    // Same encoding as the file store, so a record it would refuse is refused here too.
    std::string bytes, error;
    if (!encodeRecord(record_, bytes, error)) {
        lastFailure_ = SaveFailure::DiskError;
        return false;
    }
    // Keep what a reload would see: non-finite numbers come back as none.
    Record reloaded;
    if (!decodeRecord(bytes.empty() ? std::string_view("{}") : std::string_view(bytes), reloaded,
                      error)) {
        lastFailure_ = SaveFailure::DiskError;
        return false;
    }
    flushed_ = std::move(reloaded);
    flushedBytes_ = bytes.size();
    return true;
}

void MemoryStore::clear() {
    record_.clear();
    flushed_.clear();
    flushedBytes_ = 0;
}

void MemoryStore::setAside(const std::string& reason) {
    setAsideReasons_.push_back(reason);
    clear();
}

}  // namespace plat
