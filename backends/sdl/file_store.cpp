#include "backends/sdl/file_store.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace plat {

namespace fs = std::filesystem;

namespace {

void logLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string errnoText(int err) {
    return std::strerror(err);
}

// Makes a rename or unlink in dir survive a power cut.
bool syncDir(const fs::path& dir, std::string& error) {
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "open folder: " + errnoText(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = "fsync folder: " + errnoText(errno);
    ::close(fd);
    return ok;
}

bool readFile(const fs::path& path, std::string& out, int& err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool isDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

FileStore::FileStore(fs::path dir, std::string name)
    : dir_(std::move(dir)),
      name_(std::move(name)),
      path_(dir_ / (name_ + ".json")),
      writeFn_([](int fd, const void* data, size_t n) { return ::write(fd, data, n); }) {}

std::unique_ptr<FileStore> FileStore::open(const fs::path& dir, const std::string& name) {
    std::unique_ptr<FileStore> store(new FileStore(dir, name));
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) logLine("store: cannot create folder " + dir.string() + ": " + ec.message());
    store->removeStaleTemps();
    store->load();
    return store;
}

void FileStore::load() {
    std::string bytes;
    int err = 0;
    if (!readFile(path_, bytes, err)) {
        if (err != ENOENT) setAside("cannot be read: " + errnoText(err));
        return;
    }
    // A zero-byte file holds nothing to lose: it is an empty store, not a damaged record.
    if (bytes.empty()) return;
    std::string why;
    if (!decodeRecord(bytes, record_, why)) setAside(why);
}

void FileStore::removeStaleTemps() const {
    // A temp file outlives its writer only when that process died mid-save; it
    // never holds the committed record, so it is safe to drop.
    const std::string prefix = name_ + ".json.tmp-";
    std::error_code ec;
    fs::directory_iterator it(dir_.empty() ? fs::path(".") : dir_, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.rfind(prefix, 0) != 0) continue;
        const std::string pidText = file.substr(prefix.size());
        if (!isDigits(pidText)) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(pidText));
        if (owner == ::getpid()) continue;                      // our own flush truncates it anyway
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // its writer may still be saving
        ::unlink(it->path().c_str());
    }
}

void FileStore::write(const std::string& key, Value v) {
    record_.set(key, std::move(v));
}

std::optional<Value> FileStore::read(const std::string& key) const {
    const Value* v = record_.find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::vector<std::string> FileStore::keys() const {
    return record_.keys();
}

size_t FileStore::size() const {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(path_, ec);
    return ec ? 0 : static_cast<size_t>(n);
}

bool FileStore::writeAll(int fd, const std::string& bytes, std::string& error) const {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = writeFn_(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "write: " + errnoText(errno);
            return false;
        }
        if (n == 0) {
            error = "write: no bytes written";
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool FileStore::flush() {
    auto failed = [this](const std::string& why) {
        logLine("store: save to " + path_.string() + " failed: " + why);
        return false;
    };
    std::string bytes, error;
    if (!encodeRecord(record_, bytes, error)) return failed(error);

    if (bytes.empty()) {
        // An empty record has no file, so size() and a fresh open both see an empty store.
        if (::unlink(path_.c_str()) != 0) {
            if (errno == ENOENT) return true;
            return failed("remove: " + errnoText(errno));
        }
        return syncDir(dir_, error) || failed(error);
    }

    // Write beside the save and rename over it: a crash at any point leaves
    // either the old file or the new one, never a mix.
    const fs::path tmp = dir_ / (name_ + ".json.tmp-" + std::to_string(::getpid()));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("create " + tmp.filename().string() + ": " + errnoText(errno));
    auto abandon = [&](const std::string& why) {
        ::unlink(tmp.c_str());
        return failed(why);
    };
    if (!writeAll(fd, bytes, error)) {
        ::close(fd);
        return abandon(error);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return abandon("fsync: " + errnoText(err));
    }
    if (::close(fd) != 0) return abandon("close: " + errnoText(errno));
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return abandon("rename: " + errnoText(errno));
    if (!syncDir(dir_, error))
        return failed(error + " (the new save is in place but may not survive a power cut)");
    return true;
}

void FileStore::clear() {
    record_.clear();
    if (::unlink(path_.c_str()) != 0) {
        if (errno != ENOENT)
            logLine("store: cannot remove " + path_.string() + ": " + errnoText(errno));
        return;
    }
    std::string error;
    if (!syncDir(dir_, error)) logLine("store: removed " + path_.string() + " but " + error);
}

void FileStore::setAside(const std::string& reason) {
    record_.clear();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path_, ec))) {
        logLine("store: " + path_.string() + ": " + reason + " (no file to set aside)");
        return;
    }
    // Never overwrite an earlier set-aside file: each may be someone's lost progress.
    const std::string base = name_ + ".json.unreadable-" + timestamp();
    fs::path target = dir_ / base;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = dir_ / (base + "-" + std::to_string(n));
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        logLine("store: " + path_.string() + " is unusable (" + reason +
                ") and could not be moved aside: " + errnoText(errno));
        return;
    }
    std::string error;
    syncDir(dir_, error);
    lastSetAside_ = target.string();
    logLine("store: set aside " + path_.string() + " as " + target.filename().string() + ": " +
            reason);
}

}  // namespace plat
