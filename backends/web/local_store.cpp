#include "backends/web/local_store.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace plat {

namespace {

std::string localStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

LocalStore::LocalStore(StringStorage& storage, std::string name, Stamp stamp, Log log)
    : storage_(storage),
      name_(std::move(name)),
      stamp_(stamp ? std::move(stamp) : Stamp(localStamp)),
      log_(log ? std::move(log)
               : Log([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); })) {
    load();
}

void LocalStore::load() {
    const auto bytes = storage_.get(name_);
    if (!bytes) return;
    std::string why;
    // An empty string holds no record: the same as no file on the desktop.
    if (bytes->empty()) return;
    if (!decodeRecord(*bytes, record_, why)) setAside(why);
}

void LocalStore::write(const std::string& key, Value v) {
    record_.set(key, std::move(v));
}

std::optional<Value> LocalStore::read(const std::string& key) const {
    const Value* v = record_.find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::vector<std::string> LocalStore::keys() const {
    return record_.keys();
}

size_t LocalStore::size() const {
    const auto bytes = storage_.get(name_);
    return bytes ? bytes->size() : 0;
}

bool LocalStore::flush() {
    std::string bytes, error;
    if (!encodeRecord(record_, bytes, error)) {
        log_("store: save to " + name_ + " failed: " + error);
        return false;
    }
    if (bytes.empty()) {
        storage_.remove(name_);
        return true;
    }
    if (!storage_.set(name_, bytes)) {
        log_("store: save to " + name_ + " failed: the browser refused to store it");
        return false;
    }
    return true;
}

void LocalStore::clear() {
    record_.clear();
    storage_.remove(name_);
}

void LocalStore::setAside(const std::string& reason) {
    record_.clear();
    const auto bytes = storage_.get(name_);
    if (!bytes) {
        log_("store: " + name_ + ": " + reason + " (nothing stored to set aside)");
        return;
    }
    // Never over an earlier copy: each may be someone's lost progress.
    const std::string base = name_ + ".unreadable-" + stamp_();
    std::string target = base;
    for (int n = 1; storage_.get(target); ++n) target = base + "-" + std::to_string(n);
    if (!storage_.set(target, *bytes)) {
        log_("store: " + name_ + " is unusable (" + reason +
             ") and could not be copied aside; it stays until the next save");
        return;
    }
    storage_.remove(name_);
    lastSetAside_ = target;
    log_("store: set aside " + name_ + " as " + target + ": " + reason);
}

}  // namespace plat
