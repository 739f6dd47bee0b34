#pragma once
// The store of a web page: the record's bytes as one string under the store's name in the
// page's synchronous string storage (localStorage), in the same format and with the same
// checks as the desktop's file. Synchronous, so a save in the page-hide handler completes.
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
    // the store starts empty. stamp names set-aside copies (local time by default).
    LocalStore(StringStorage& storage, std::string name, Stamp stamp = {}, Log log = {});

    void write(const std::string& key, Value v) override;
    std::optional<Value> read(const std::string& key) const override;
    bool flush() override;
    void clear() override;
    size_t size() const override;
    std::vector<std::string> keys() const override;
    // Copies the stored string under "<name>.unreadable-<stamp>" (a new key every time,
    // never over an earlier copy) before removing it from under the store's own name.
    void setAside(const std::string& reason) override;

    // The key of the last set-aside copy ("" if none).
    const std::string& lastSetAsideKey() const { return lastSetAside_; }

  private:
    void load();

    StringStorage& storage_;
    std::string name_;
    Stamp stamp_;
    Log log_;
    Record record_;
    std::string lastSetAside_;
};

}  // namespace plat
