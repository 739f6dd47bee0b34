#pragma once
// The store of a web page: the record's bytes as one string under the store's name in the
// page's synchronous string storage (localStorage), in the same format and with the same
// checks as the desktop's file. Synchronous, so a save in the page-hide handler completes.
// Other tabs of the page share that storage, so every read looks at what is stored now,
// never at a copy made when the page opened.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/record_codec.h"
#include "host/store.h"

namespace plat {

// Named strings that outlive the page. A browser can refuse any call (storage switched off,
// quota full); a refused read reads as absent.
class StringStorage {
  public:
    virtual ~StringStorage() = default;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    // False when the browser refused; the old value then stays.
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
};

class LocalStore : public KeyValueStore {
  public:
    using Stamp = std::function<std::string()>;
    using Log = std::function<void(const std::string&)>;

    // Reads the record under `name`; one that cannot be decoded is set aside at once and
    // the store starts empty. stamp names set-aside copies (the page's local time: the C
    // library's calendar code would come into the page for this one name).
    LocalStore(StringStorage& storage, std::string name, Stamp stamp, Log log = {});

    // From now on a save, an erase or a set-aside first compares the stored string with the
    // one this store last read or wrote. When another tab changed it meanwhile, nothing is
    // written, the call fails and onConflict runs: this tab no longer has the latest game.
    void guardAgainstOtherWriters(std::function<void()> onConflict);
    // This tab has given the game up: nothing is written any more (reads go on).
    void stopWriting() { stopped_ = true; }
    // This tab has the game (again): writes go on over what is stored now, and the menu
    // looks at it again.
    void resumeWriting();
    bool writingStopped() const { return stopped_; }
    // The page's storage event for this store's name.
    void changedElsewhere() { notifyChange(); }

    void write(const std::string& key, Value v) override;
    std::optional<Value> read(const std::string& key) const override;
    bool flush() override;
    SaveFailure lastFailure() const override { return lastFailure_; }
    void clear() override;
    size_t size() const override;
    std::vector<std::string> keys() const override;
    // Copies the stored string under "<name>.unreadable-<stamp>" (a new key every time,
    // never over an earlier copy) before removing it from under the store's own name.
    void setAside(const std::string& reason) override;

    // The key of the last set-aside copy ("" if none).
    const std::string& lastSetAsideKey() const { return lastSetAside_; }

  private:
    // Brings the record in memory up to what is stored, when that changed since last seen.
    void sync() const;
    void setAsideStored(const std::string& reason) const;
    // May this tab write over what is stored? Says why not in the log.
    bool mayWrite(const char* what);

    StringStorage& storage_;
    std::string name_;
    Stamp stamp_;
    Log log_;
    // The record in memory: what was last read, with the game's writes since.
    mutable Record record_;
    // The stored string as this store last read or wrote it ("" for nothing stored).
    mutable std::string seen_;
    std::function<void()> onConflict_;
    bool guarded_ = false;
    bool stopped_ = false;
    mutable std::string lastSetAside_;
    SaveFailure lastFailure_ = SaveFailure::None;
};

}  // namespace plat
