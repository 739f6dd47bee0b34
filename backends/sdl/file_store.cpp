#include "backends/sdl/file_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
bool syncDir(const fs::path& dir, std::string& error, int& err) {
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        error = "open folder: " + errnoText(err);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) {
        err = errno;
        error = "fsync folder: " + errnoText(err);
    }
    ::close(fd);
    return ok;
}
bool syncDir(const fs::path& dir, std::string& error) {
    int err = 0;
    return syncDir(dir, error, err);
}

// Creates dir and every missing folder above it, each 0700: the saves are the player's
// alone. Folders that exist keep their permissions.
bool makeFolders(const fs::path& dir, std::string& error, int& err) {
    if (dir.empty()) return true;
    fs::path sofar;
    for (const fs::path& part : dir) {
        sofar /= part;
        if (::mkdir(sofar.c_str(), 0700) == 0 || errno == EEXIST) continue;
        err = errno;
        error = "create folder " + sofar.string() + ": " + errnoText(err);
        return false;
    }
    return true;
}

SaveFailure failureOf(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveFailure::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveFailure::FolderUnwritable;
        default:
            return SaveFailure::DiskError;
    }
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
    std::string error;
    int err = 0;
    if (!makeFolders(dir, error, err)) logLine("store: " + error);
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
        if (owner == ::getpid()) continue;                      // our own flush replaces it anyway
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

bool FileStore::writeAll(int fd, const std::string& bytes, std::string& error, int& err) const {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = writeFn_(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            error = "write: " + errnoText(err);
            return false;
        }
        if (n == 0) {
            err = ENOSPC;
            error = "write: no bytes written";
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int FileStore::openTemp(const fs::path& tmp) const {
    if (injectedError_ != 0) {
        errno = injectedError_;
        return -1;
    }
    // Whatever lies at the name (a file of an earlier crash, or a link planted to send the
    // save elsewhere) goes first, and the new file must be ours: made here, never followed.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return -1;
    return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool FileStore::flush() {
    lastFailure_ = SaveFailure::None;
    auto failed = [this](const std::string& why, int err) {
        logLine("store: save to " + path_.string() + " failed: " + why);
        lastFailure_ = failureOf(err);
        return false;
    };
    std::string bytes, error;
    if (!encodeRecord(record_, bytes, error)) return failed(error, 0);

    if (bytes.empty()) {
        // An empty record has no file, so size() and a fresh open both see an empty store.
        if (::unlink(path_.c_str()) != 0) {
            if (errno == ENOENT) return true;
            const int err = errno;
            return failed("remove: " + errnoText(err), err);
        }
        int err = 0;
        return syncDir(dir_, error, err) || failed(error, err);
    }

    // Write beside the save and rename over it: a crash at any point leaves
    // either the old file or the new one, never a mix.
    const fs::path tmp = dir_ / (name_ + ".json.tmp-" + std::to_string(::getpid()));
    int fd = openTemp(tmp);
    if (fd < 0 && errno == ENOENT && injectedError_ == 0) {
        // The folder went away while the game ran: make it again rather than lose the game.
        int err = 0;
        if (!makeFolders(dir_, error, err)) return failed(error, err);
        logLine("store: made the folder " + dir_.string() + " again");
        fd = openTemp(tmp);
    }
    if (fd < 0) {
        const int err = errno;
        return failed("create " + tmp.filename().string() + ": " + errnoText(err), err);
    }
    auto abandon = [&](const std::string& why, int err) {
        ::unlink(tmp.c_str());
        return failed(why, err);
    };
    int err = 0;
    if (!writeAll(fd, bytes, error, err)) {
        ::close(fd);
        return abandon(error, err);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return abandon("fsync: " + errnoText(err), err);
    }
    if (::close(fd) != 0) {
        err = errno;
        return abandon("close: " + errnoText(err), err);
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        err = errno;
        return abandon("rename: " + errnoText(err), err);
    }
    if (!syncDir(dir_, error, err))
        return failed(error + " (the new save is in place but may not survive a power cut)", err);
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
