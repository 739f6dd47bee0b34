#pragma once
// The saved record's bytes: one pretty-printed JSON object in record order, shared by every store.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/value.h"

namespace plat {

// Named values in the order they were first written.
class Record {
  public:
    void set(const std::string& key, Value v);
    const Value* find(const std::string& key) const;
    std::vector<std::string> keys() const;
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear();

    bool operator==(const Record& o) const { return entries_ == o.entries_; }

  private:
    std::vector<std::pair<std::string, Value>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// The bytes a record takes on disk. An empty record has no file at all, so it
// encodes to "". Non-finite numbers have no JSON form and are saved as null.
// Fails (false, reason in error) for a text that is not valid UTF-8.
bool encodeRecord(const Record& record, std::string& out, std::string& error);

// Reads the bytes of a save file. Fails with a reason when they are not one JSON
// object whose values all map onto Value (no nested objects, ints within int32).
bool decodeRecord(std::string_view text, Record& out, std::string& error);

}  // namespace plat
