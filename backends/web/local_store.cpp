/*
 * Keeps one record in memory and as a single encoded string in the browser's storage. Reads go
 * through sync(), which decodes again only when the stored string differs from `seen_`, the one
 * last read or written; write() changes memory alone until flush(). The same comparison tells a
 * guarded store that another tab has written, and saving or erasing is then refused. A string that
 * does not decode is moved to a name of its own.
 */
#include "backends/web/local_store.h"

#include <utility>

#include "engine/log.h"

namespace plat {

LocalStore::LocalStore(StringStorage& storage, std::string name, Stamp stamp, Log log)
    : storage_(storage),
      name_(std::move(name)),
      stamp_(std::move(stamp)),
      log_(log ? std::move(log) : Log([](const std::string& line) { logLine(line); })) {
    sync();
}

void LocalStore::guardAgainstOtherWriters(std::function<void()> onConflict) {
    guarded_ = true;
    onConflict_ = std::move(onConflict);
}

void LocalStore::resumeWriting() {
    // Cleared before sync(), because setAsideStored() leaves storage alone while this is set.
    stopped_ = false;
    sync();
    notifyChange();
}

void LocalStore::sync() const {
    const std::string now = storage_.get(name_).value_or("");
    // Unsaved writes exist only in `record_`, so an unchanged string must leave it alone; a
    // changed one replaces them.
    if (now == seen_) return;
    // Set before decoding, so a bad string that could not be moved is not decoded again on each
    // read.
    seen_ = now;
    record_.clear();
    // An empty string holds no record: the same as no file on the desktop.
    if (now.empty()) return;
    std::string why;
    Record fresh;
    if (decodeRecord(now, fresh, why))
        record_ = std::move(fresh);
    else
        setAsideStored(why);
}

bool LocalStore::mayWrite(const char* what) {
    if (stopped_) {
        log_(std::string("store: ") + what + " of " + name_ +
             " refused: the game is played in another tab");
        return false;
    }
    if (!guarded_) return true;
    // A missing entry counts as "", which matches a cleared `seen_`, so a first save passes.
    if (storage_.get(name_).value_or("") == seen_) return true;
    log_(std::string("store: ") + what + " of " + name_ +
         " refused: another tab changed it since this one read it");
    if (onConflict_) onConflict_();
    return false;
}

void LocalStore::write(const std::string& key, Value v) {
    record_.set(key, std::move(v));
}

std::optional<Value> LocalStore::read(const std::string& key) const {
    sync();
    const Value* v = record_.find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::vector<std::string> LocalStore::keys() const {
    sync();
    return record_.keys();
}

size_t LocalStore::size() const {
    const auto bytes = storage_.get(name_);
    return bytes ? bytes->size() : 0;
}

bool LocalStore::flush() {
    lastFailure_ = SaveFailure::None;
    std::string bytes, error;
    if (!encodeRecord(record_, bytes, error)) {
        log_("store: save to " + name_ + " failed: " + error);
        lastFailure_ = SaveFailure::DiskError;
        return false;
    }
    if (!mayWrite("save")) {
        lastFailure_ = SaveFailure::TakenOver;
        return false;
    }
    if (bytes.empty()) {
        storage_.remove(name_);
        seen_.clear();
        return true;
    }
    if (!storage_.set(name_, bytes)) {
        log_("store: save to " + name_ + " failed: the browser refused to store it");
        lastFailure_ = SaveFailure::StorageRefused;
        return false;
    }
    // Without this the next guarded save would take our own string for another tab's.
    seen_ = bytes;
    return true;
}

void LocalStore::clear() {
    record_.clear();
    if (!mayWrite("erase")) return;
    storage_.remove(name_);
    seen_.clear();
}

void LocalStore::setAside(const std::string& reason) {
    record_.clear();
    if (!mayWrite("setting aside")) return;
    setAsideStored(reason);
}

// Const because reads reach it through sync().
void LocalStore::setAsideStored(const std::string& reason) const {
    record_.clear();
    if (stopped_) return;
    const auto bytes = storage_.get(name_);
    if (!bytes) {
        log_("store: " + name_ + ": " + reason + " (nothing stored to set aside)");
        return;
    }
    // Never over an earlier copy: each may be someone's lost progress.
    const std::string base = name_ + ".unreadable-" + stamp_();
    std::string target = base;
    // With "a" as base, and "a" and "a-1" taken, the copy goes to "a-2".
    for (int n = 1; storage_.get(target); ++n) target = base + "-" + std::to_string(n);
    // Copy first, remove after: a refused copy leaves the original in place.
    if (!storage_.set(target, *bytes)) {
        log_("store: " + name_ + " is unusable (" + reason +
             ") and could not be copied aside; it stays until the next save");
        return;
    }
    storage_.remove(name_);
    seen_.clear();
    lastSetAside_ = target;
    log_("store: set aside " + name_ + " as " + target + ": " + reason);
}

}  // namespace plat
