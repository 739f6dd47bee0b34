#pragma once
// The saved record: a flat list of named values kept in memory and written to
// disk only when the game asks (flush), so a crash never leaves half a save.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"
#include "host/lifecycle.h"

namespace plat {

// Why the last flush failed, in the words a player is told.
enum class SaveFailure {
    None,
    DiskFull,          // no space (or quota) left
    FolderUnwritable,  // the folder is read-only or its permissions refuse us
    StorageRefused,    // the browser refused its storage (switched off or full)
    TakenOver,         // another tab of the page plays the game now (it has said so)
    DiskError,         // anything else the system reported
};

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    // Records in memory only; a new key goes at the end, an existing key keeps its place.
    virtual void write(const std::string& key, Value v) = 0;
    // Absent key -> nullopt.
    virtual std::optional<Value> read(const std::string& key) const = 0;
    // Record in memory -> disk. False on failure; the previous save stays as it was.
    virtual bool flush() = 0;
    // Why the last flush returned false (None after one that succeeded).
    virtual SaveFailure lastFailure() const = 0;
    // Erases the record in memory and on disk.
    virtual void clear() = 0;
    // Bytes of the record on disk; 0 means an empty store.
    virtual size_t size() const = 0;
    // In record order.
    virtual std::vector<std::string> keys() const = 0;
    // For a record on disk the game cannot use: moves the file aside next to the
    // store (never deletes it), clears the record in memory and says so on stderr.
    virtual void setAside(const std::string& reason) = 0;

    // Another program (another tab of the page) changed what is stored. Same key rules as
    // the life-cycle notices; a store nobody else can change never sends it.
    bool subscribeChange(const std::string& key, std::function<void()> fn) {
        return change_.add(key, std::move(fn));
    }
    bool unsubscribeChange(const std::string& key) { return change_.remove(key); }

  protected:
    void notifyChange() { change_.emit(); }

  private:
    HandlerSet<> change_;
};

}  // namespace plat
