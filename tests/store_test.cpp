/*
 * Checks the file-backed save store against real folders, processes and disks, then holds the
 * in-memory store and the record encoder to the same behaviour. Most tests write through one
 * store, flush, and open a second one on the same folder, so that the compared values have come
 * from disk. Failures are staged with damaged files, a replaced write function, a killed child
 * process or a small tmpfs mount; the old save, the folder's contents and the stderr line are then
 * examined. The fixture gives each of its tests a fresh folder, so they share no state.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backends/common/record_codec.h"
#include "backends/fake/memory_store.h"
#include "backends/sdl/file_store.h"

namespace fs = std::filesystem;
using plat::FileStore;
using plat::List;
using plat::MemoryStore;
using plat::Value;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care about the difference also ask whether the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the bytes are there for a store
// opened on the next line.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted, because a directory iterator promises no order and the callers compare whole vectors.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t lines(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

// Same type and same bits: 480.0 must not come back as 480, nor -0.0 as 0.0.
bool identical(const Value& a, const Value& b) {
    // Comparing the held alternative first keeps an int 480 apart from a double 480.0, which the
    // number comparison below would call equal.
    if (a.v.index() != b.v.index()) return false;
    if (a.isNumber())
        return std::bit_cast<uint64_t>(a.asNumber()) == std::bit_cast<uint64_t>(b.asNumber());
    // Lists are walked element by element instead of with ==, so numbers at any depth are held to
    // the same bitwise rule.
    if (a.isList()) {
        const List& x = a.asList();
        const List& y = b.asList();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!identical(x[i], y[i])) return false;
        return true;
    }
    return a == b;
}

// Owns one temporary folder per test: made in SetUp, removed with everything in it in TearDown,
// even when the test body stopped at a failed assertion.
class StoreDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the path must sit in a writable
        // string and is copied to dir_ only after the call.
        std::string tmpl = (fs::temp_directory_path() / "escape-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
    }
    void TearDown() override {
        // With an error code remove_all reports failure without throwing, so a folder that cannot
        // be fully removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The file behind a store opened on dir_ with the name "save".
    fs::path file() const { return dir_ / "save.json"; }

    fs::path dir_;
};

// The empty subclasses only give the tests separate suite names, so a group can be run by filter;
// setup and cleanup all come from StoreDir.
class StoreRoundTrip : public StoreDir {};
class StoreFile : public StoreDir {};
class StoreSetAside : public StoreDir {};
class StoreFlushFailure : public StoreDir {};
class StoreCrash : public StoreDir {};
class StoreFullDisk : public StoreDir {};
class StoreMemory : public StoreDir {};

TEST_F(StoreRoundTrip, EveryValueTypeComesBackExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The two values differ only for numbers that are not finite, alone or inside a list;
    // everything else must come back as it was written.
    struct Case {
        std::string key;
        Value written;
        Value expected;
    };
    const std::vector<Case> cases = {
        {"none", Value{}, Value{}},
        {"true", true, true},
        {"false", false, false},
        {"zero", 0, 0},
        {"int max", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {"whole double", 480.0, 480.0},
        {"negative zero", -0.0, -0.0},
        {"tenth", 0.1, 0.1},
        {"double past int32", 3.0e9, 3.0e9},
        {"huge", 1e300, 1e300},
        {"whole with exponent", 1e20, 1e20},
        {"smallest", 5e-324, 5e-324},
        {"tiny negative", -1.5e-7, -1.5e-7},
        // No JSON form; saved as null so the file stays readable.
        {"nan", nan, Value{}},
        {"inf", inf, Value{}},
        {"minus inf", -inf, Value{}},
        {"empty text", "", ""},
        {"escapes", "quote \" backslash \\ newline \n tab \t ctl \x01",
         "quote \" backslash \\ newline \n tab \t ctl \x01"},
        {"nul inside", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"unicode", "ключ ✓", "ключ ✓"},
        {"text that looks like a number", "42", "42"},
        {"empty list", List{}, List{}},
        {"mixed list", List{1, 2.0, "x", Value(List{true, Value{}})},
         List{1, 2.0, "x", Value(List{true, Value{}})}},
        {"nested empty", List{Value(List{Value(List{})})}, List{Value(List{Value(List{})})}},
        {"list with nan", List{nan, 1.5}, List{Value{}, 1.5}},
        {"", "empty key", "empty key"},
        {"key with \"quotes\"", 7, 7},
    };

    auto store = FileStore::open(dir_, "save");
    for (const Case& c : cases) store->write(c.key, c.written);
    ASSERT_TRUE(store->flush());

    const std::string text = slurp(file());
    // The ".0" has to be in the text, as without it the reader would see an integer and the type
    // would change on reopening.
    EXPECT_NE(text.find("\"whole double\": 480.0"), std::string::npos) << text;
    EXPECT_GT(lines(text), cases.size()) << "one entry per line, for people reading the file";

    auto reopened = FileStore::open(dir_, "save");
    // An empty path means the reopened store accepted the file instead of moving it away.
    EXPECT_EQ(reopened->lastSetAsidePath(), "");
    std::vector<std::string> expectedKeys;
    for (const Case& c : cases) {
        expectedKeys.push_back(c.key);
        auto got = reopened->read(c.key);
        ASSERT_TRUE(got.has_value()) << c.key;
        // Plain == is not enough here: it would accept 0.0 for -0.0.
        EXPECT_TRUE(identical(*got, c.expected)) << c.key << ": got " << plat::toDisplay(*got);
    }
    EXPECT_EQ(reopened->keys(), expectedKeys);
    // A key that was never written gives no value at all, unlike "none" above, which is present
    // and holds an empty Value.
    EXPECT_FALSE(reopened->read("never written").has_value());
}

TEST_F(StoreFile, KeysKeepFirstWriteOrderAcrossRewritesAndReopen) {
    auto store = FileStore::open(dir_, "save");
    store->write("zeta", 1);
    store->write("alpha", 2);
    store->write("mid", 3);
    // Rewriting changes the value but not the key's place, so zeta stays first.
    store->write("zeta", "rewritten");
    const std::vector<std::string> order = {"zeta", "alpha", "mid"};
    EXPECT_EQ(store->keys(), order);
    ASSERT_TRUE(store->flush());

    auto reopened = FileStore::open(dir_, "save");
    EXPECT_EQ(reopened->keys(), order);
    EXPECT_EQ(reopened->read("zeta"), Value("rewritten"));
    // The order read from the file goes on being kept: alpha holds its second place and only the
    // new key is appended.
    reopened->write("alpha", 20);
    reopened->write("new", 4);
    ASSERT_TRUE(reopened->flush());
    auto again = FileStore::open(dir_, "save");
    EXPECT_EQ(again->keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "new"}));
    EXPECT_EQ(again->read("alpha"), Value(20));
}

TEST_F(StoreFile, SizeIsTheFileOnDiskAndClearRemovesIt) {
    // Opened on a folder that does not exist yet, so the store itself must make it before the
    // flush can succeed.
    auto store = FileStore::open(dir_ / "not yet there", "save");
    const fs::path path = dir_ / "not yet there" / "save.json";
    store->write("room", "cellar");
    EXPECT_EQ(store->size(), 0u) << "nothing flushed yet";
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(store->size(), fs::file_size(path));
    EXPECT_GT(store->size(), 0u);

    // Taken before the next write, to show that size() follows the file and not the record in
    // memory.
    const size_t flushed = store->size();
    store->write("score", 12345);
    EXPECT_EQ(store->size(), flushed) << "unflushed writes are not on disk";

    // Removes the file at once, with no flush in between, and empties the record in memory too.
    store->clear();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(store->size(), 0u);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_FALSE(store->read("room").has_value());

    // Flushing the emptied record must not bring a file back.
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(FileStore::open(dir_ / "not yet there", "save")->keys().empty());
}

TEST_F(StoreFile, ZeroByteFileIsAnEmptyStoreNotADamagedOne) {
    // No bytes at all counts as "no save yet", while a file holding only blanks is treated as
    // damaged in the set-aside table below.
    spit(file(), "");
    ::testing::internal::CaptureStderr();
    auto store = FileStore::open(dir_, "save");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "no set-aside, no error line";
    EXPECT_TRUE(store->keys().empty());
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(store->lastSetAsidePath(), "");
    store->write("fresh", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(FileStore::open(dir_, "save")->read("fresh"), Value(1));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "save.json") << "nothing set aside";
}

TEST_F(StoreFile, OpenRemovesTempFilesOnlyOfDeadWriters) {
    // Gives a process id that belongs to no running process: the child exits at once and is then
    // reaped. Without the waitpid it would stay a zombie, whose id still exists.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    // Only a temp file with this store's name and a dead writer's id may go; a live writer,
    // another store's file and a suffix that is no number each keep theirs.
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"save.json.tmp-" + std::to_string(dead), true},
        {"save.json.tmp-" + std::to_string(::getppid()), false},  // a live writer
        {"other.json.tmp-" + std::to_string(dead), false},        // another store's
        {"save.json.tmp-notapid", false},
    };
    for (const Case& c : cases) spit(dir_ / c.name, "partial");
    // Opening alone must do the cleaning, as nothing is written or flushed here.
    auto store = FileStore::open(dir_, "save");
    for (const Case& c : cases) EXPECT_EQ(!fs::exists(dir_ / c.name), c.removed) << c.name;
}

TEST_F(StoreSetAside, UnusableFileIsMovedAsideWithItsBytesAndStoreStartsEmpty) {
    // One unusable file: its exact bytes and a piece of text that the error line must contain.
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;  // part of the stderr line
    };
    // A file is refused whole, with no entry rescued: in "int above int32" the valid "ok" is
    // dropped along with 3000000000, which is past the limit of 2147483647.
    const std::vector<Case> cases = {
        {"garbage", "this is not json at all", "not valid JSON"},
        {"only blanks", " \n", "not valid JSON"},
        {"array", "[1, 2, 3]", "array"},
        {"single value", "42", "single value"},
        {"truncated", "{\n  \"room\": \"hall\",\n  \"inv\": [1, 2", "not valid JSON"},
        {"trailing junk", "{\"a\": 1} {\"b\": 2}", "not valid JSON"},
        {"int above int32", "{\"ok\": 1, \"n\": 3000000000}", "outside int32"},
        {"int below int32", "{\"n\": -2147483649}", "outside int32"},
        {"int past 64 bits", "{\"n\": 123456789012345678901234567890}", "outside int32"},
        {"int in a list", "{\"l\": [1, 4294967296]}", "outside int32"},
        {"double overflow", "{\"d\": 1e999}", "overflow"},
        {"nested object", "{\"a\": {\"b\": 1}}", "object"},
        {"bad utf-8", "{\"a\": \"\xff\xfe\"}", "not valid JSON"},
        {"deep lists", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested too deeply"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so a kept file from one case cannot be mistaken for
        // another's.
        const fs::path dir = dir_ / std::to_string(i);
        fs::create_directories(dir);
        spit(dir / "save.json", c.bytes);

        ::testing::internal::CaptureStderr();
        auto store = FileStore::open(dir, "save");
        const std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->keys().empty());
        EXPECT_EQ(store->size(), 0u);
        EXPECT_FALSE(fs::exists(dir / "save.json"));
        const fs::path aside = store->lastSetAsidePath();
        EXPECT_EQ(aside.parent_path(), dir);
        // rfind with position 0 looks only at the start of the name, making this a prefix test;
        // what follows the prefix is left open.
        EXPECT_EQ(aside.filename().string().rfind("save.json.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(slurp(aside), c.bytes);
        // Exactly one line may be printed, and it must carry both the file's path and the reason.
        EXPECT_EQ(lines(err), 1u) << err;
        EXPECT_NE(err.find((dir / "save.json").string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;

        // The game carries on with a fresh save next to the kept file.
        store->write("fresh", 1);
        ASSERT_TRUE(store->flush());
        // Read again after the flush, because the new save must not touch the kept bytes.
        EXPECT_EQ(slurp(aside), c.bytes);
        EXPECT_EQ(FileStore::open(dir, "save")->read("fresh"), Value(1));
    }
}

TEST_F(StoreSetAside, RepeatedSetAsidesNeverOverwriteEachOther) {
    std::vector<fs::path> asides;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // The same file name is broken each time with different content, so a reused name for the
        // kept file would lose an earlier one.
        spit(file(), "broken " + std::to_string(i));
        asides.push_back(FileStore::open(dir_, "save")->lastSetAsidePath());
    }
    ::testing::internal::GetCapturedStderr();
    // Read only after all three rounds, when any overwriting has already happened. Differing
    // contents also prove that the first and third paths differ, which the two checks below leave
    // out.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slurp(asides[i]), "broken " + std::to_string(i));
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
}

TEST_F(StoreSetAside, GameCanSetAsideARecordItCannotUse) {
    auto store = FileStore::open(dir_, "save");
    store->write("version", 1);
    ASSERT_TRUE(store->flush());
    // Read before the set-aside, which moves the file away from this path.
    const std::string bytes = slurp(file());

    ::testing::internal::CaptureStderr();
    // The file itself is valid here; the caller is the one refusing it, and its reason must reach
    // the error line.
    store->setAside("saved by an older version");
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(store->keys().empty());
    EXPECT_EQ(store->size(), 0u);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(slurp(store->lastSetAsidePath()), bytes);
    EXPECT_EQ(lines(err), 1u) << err;
    EXPECT_NE(err.find("saved by an older version"), std::string::npos) << err;
}

TEST_F(StoreFlushFailure, DiskFullMidWriteKeepsOldFileAndLeavesNoTemp) {
    struct Case {
        std::string name;
        bool hadSave;
        // For a file of 100 bytes, 20 lets 80 through and 1 lets 99 through, so the failure falls
        // on the last byte.
        size_t allowedFromEnd;  // bytes the disk takes: all but this many; huge = none at all
    };
    const size_t none = std::numeric_limits<size_t>::max();
    const std::vector<Case> cases = {
        {"first byte", true, none},
        {"midway", true, 20},
        {"last byte", true, 1},
        {"no earlier save", false, 20},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / std::to_string(i);
        auto store = FileStore::open(dir, "save");
        if (c.hadSave) {
            store->write("room", "hall");
            store->write("score", 3);
            ASSERT_TRUE(store->flush());
        }
        // Stays empty when there was no save, so the later size check expects 0 in that case
        // without a branch.
        const std::string before = c.hadSave ? slurp(dir / "save.json") : "";
        store->write("score", 4);
        store->write("inventory", List{"key", "lamp", "a much longer name for a rope"});

        // Encodes the same record beforehand, in the store's key order, so the length of the
        // coming write is known and the failure can be placed at an exact byte.
        plat::Record next;
        for (const std::string& k : store->keys()) next.set(k, *store->read(k));
        std::string bytes, error;
        ASSERT_TRUE(plat::encodeRecord(next, bytes, error));
        const size_t allowed = c.allowedFromEnd == none ? 0 : bytes.size() - c.allowedFromEnd;

        size_t taken = 0;
        // The function holds references to taken and allowed, which live for this round only, as
        // the store does.
        store->setWriteFunction([&](int fd, const void* data, size_t n) -> ssize_t {
            if (taken >= allowed) {
                // errno must be set as a real write would set it, since the error line is expected
                // to carry its text.
                errno = ENOSPC;
                return -1;
            }
            // Cuts the request at the limit, so the store first sees a short write and meets the
            // error only when it comes back for the rest.
            const ssize_t r = ::write(fd, data, std::min(n, allowed - taken));
            if (r > 0) taken += static_cast<size_t>(r);
            return r;
        });
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(store->flush());
        const std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(taken, allowed) << "the failure must happen where the test put it";
        if (c.hadSave) {
            EXPECT_EQ(slurp(dir / "save.json"), before);
            // The whole listing is compared, so a leftover temp file would show up here.
            EXPECT_EQ(listing(dir), std::vector<std::string>{"save.json"});
        } else {
            EXPECT_TRUE(listing(dir).empty());
        }
        EXPECT_EQ(store->size(), before.size());
        EXPECT_EQ(lines(err), 1u) << err;
        EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
        EXPECT_NE(err.find((dir / "save.json").string()), std::string::npos) << err;

        // The game keeps its record; once there is room again, a save with the
        // disk taking only a few bytes per call still lands whole.
        EXPECT_EQ(store->read("score"), Value(4));
        // Three bytes per call force the flush to go on after every short write; a flush that took
        // one call for the whole would leave a cut file.
        store->setWriteFunction([](int fd, const void* data, size_t n) {
            return ::write(fd, data, std::min<size_t>(n, 3));
        });
        ASSERT_TRUE(store->flush());
        // Equal to the bytes encoded before the failure, so the failed attempt changed nothing in
        // the record.
        EXPECT_EQ(slurp(dir / "save.json"), bytes);
        EXPECT_EQ(FileStore::open(dir, "save")->read("score"), Value(4));
    }
}

TEST_F(StoreFlushFailure, TextThatIsNotUtf8FailsTheSaveAndKeepsTheOldOne) {
    auto store = FileStore::open(dir_, "save");
    store->write("name", "Ada");
    ASSERT_TRUE(store->flush());
    const std::string before = slurp(file());

    // The write itself takes any bytes; the text is refused only when the flush has to encode it.
    store->write("name", "\xff\xfe");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store->flush());
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(slurp(file()), before);
    EXPECT_EQ(listing(dir_), std::vector<std::string>{"save.json"});
    EXPECT_EQ(lines(err), 1u) << err;
    // The error names the key whose text could not be saved.
    EXPECT_NE(err.find("\"name\""), std::string::npos) << err;
}

// A child saves an ever larger record as fast as it can and is killed at random
// moments; every reopen must see one whole record, never a mix or a torn file.
[[noreturn]] void saveUntilKilled(const fs::path& dir) {
    auto store = FileStore::open(dir, "save");
    // Carries on from the last saved number, or from 0 with no save, so the count grows across the
    // killed children.
    int32_t k = store->read("n").value_or(Value(0)).asInt();
    for (int round = 0; round < 5000; ++round) {
        ++k;
        store->write("n", k);
        // Every entry of a save holds the same number: for k = 3 the record is n, k0, k1 and k2,
        // all 3. An entry left from an earlier save would therefore stand out.
        for (int32_t i = 0; i < k; ++i) store->write("k" + std::to_string(i), k);
        // A failed flush ends the child with status 3, which the parent does not accept. _exit
        // also skips the exit handlers inherited from the test process.
        if (!store->flush()) ::_exit(3);
    }
    ::_exit(0);
}

TEST_F(StoreCrash, KilledWhileSavingLeavesOneWholeRecord) {
    // The fixed seed repeats the delays from run to run, but where in a save the kill lands still
    // depends on scheduling.
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<long> delayMicros(0, 4000);
    int32_t lastN = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Never returns, so the child cannot run on into the parent's checks.
        if (child == 0) saveUntilKilled(dir_);

        // At most 4000 microseconds, or 4000000 nanoseconds, well below the one second at which
        // nanosleep rejects the field.
        const timespec wait{0, delayMicros(rng) * 1000};
        ::nanosleep(&wait, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be reaped before the reopen below, for until then its id still exists and
        // its temp file could pass for a live writer's.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Killed, or finished with all its rounds before the signal came: both are fine, any other
        // ending is not.
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "child status " << status;

        // This open also clears the temp file of the child just killed, which is why the folder is
        // listed only afterwards.
        auto store = FileStore::open(dir_, "save");
        ASSERT_EQ(store->lastSetAsidePath(), "") << "a torn save was found";
        const std::vector<std::string> names = listing(dir_);
        EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"save.json"})
            << "a dead writer's temp file survived the reopen";

        if (store->keys().empty()) {
            // No save is acceptable only until the first one has been seen.
            ASSERT_EQ(lastN, 0) << "a flushed record vanished";
            continue;
        }
        const auto n = store->read("n");
        ASSERT_TRUE(n && n->isInt());
        const int32_t k = n->asInt();
        // Equal is allowed, as a child may be killed before its first flush is through.
        ASSERT_GE(k, lastN) << "the save went back in time";
        // One entry for each number below k, plus "n" itself.
        ASSERT_EQ(store->keys().size(), static_cast<size_t>(k) + 1);
        for (int32_t i = 0; i < k; ++i)
            ASSERT_EQ(store->read("k" + std::to_string(i)), Value(k)) << "k" << i;
        lastN = k;
    }
    // Guards against an empty success: if each child died before saving, every round would have
    // passed through the branch for an empty store.
    EXPECT_GT(lastN, 0) << "the child never got a save through; the test saw nothing";
}

TEST_F(StoreFullDisk, RealFullDiskKeepsOldSave) {
    const fs::path small = dir_ / "small";
    fs::create_directories(small);
    // Mounting needs privileges that many test environments lack, so the test is skipped there
    // instead of failing.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    // Unmounts on every way out, also after a failed assertion, and before TearDown removes the
    // folder. The store is declared later and so is destroyed first.
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{small};

    auto store = FileStore::open(small, "save");
    store->write("room", "hall");
    ASSERT_TRUE(store->flush());
    const std::string before = slurp(small / "save.json");

    // 200000 bytes cannot fit in 64k, that is 65536, so the write must run out of room whatever
    // else the file holds.
    store->write("journal", std::string(200000, 'x'));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store->flush());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
    // The kind of failure is reported apart from the text, so a caller need not search the error
    // line.
    EXPECT_EQ(store->lastFailure(), plat::SaveFailure::DiskFull);
    EXPECT_EQ(slurp(small / "save.json"), before);
    EXPECT_EQ(listing(small), std::vector<std::string>{"save.json"});
}

TEST_F(StoreFullDisk, ReadOnlyFolderKeepsOldSaveAndSaysWhy) {
    const fs::path ro = dir_ / "ro";
    fs::create_directories(ro);
    if (::mount("tmpfs", ro.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{ro};
    auto store = FileStore::open(ro, "save");
    store->write("room", "hall");
    // The first save has to land while the mount is still writable, so that there is an old one to
    // keep.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->lastFailure(), plat::SaveFailure::None);
    const std::string before = slurp(ro / "save.json");
    // A read-only mount refuses writes even to a privileged process, which ordinary permission
    // bits would not stop.
    ASSERT_EQ(::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    store->write("room", "attic");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store->flush());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->lastFailure(), plat::SaveFailure::FolderUnwritable);
    EXPECT_EQ(slurp(ro / "save.json"), before);
}

// The store's folder is the player's: made 0700 with its files 0600, and made again when it
// goes away under a running game.
TEST_F(StoreFile, FolderRemovedWhileRunningIsMadeAgainBySave) {
    // Two missing levels, to check that the parent folder gets the same permissions as the inner
    // one.
    const fs::path inner = dir_ / "a" / "b";
    auto store = FileStore::open(inner, "save");
    EXPECT_EQ(fs::status(dir_ / "a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(inner).permissions(), fs::perms::owner_all);
    store->write("room", "hall");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(fs::status(inner / "save.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Takes the save away together with both folders, while the store keeps its record in memory.
    fs::remove_all(dir_ / "a");
    store->write("room", "attic");
    ::testing::internal::CaptureStderr();
    // Must succeed by making the folders again, not merely report that they are gone.
    EXPECT_TRUE(store->flush());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->lastFailure(), plat::SaveFailure::None);
    EXPECT_EQ(fs::status(inner).permissions(), fs::perms::owner_all);
    EXPECT_EQ(FileStore::open(inner, "save")->read("room"), Value("attic"));
}

TEST_F(StoreFile, AFolderThatExistsKeepsItsPermissions) {
    // Mode 0750, wider than the 0700 of a folder the store makes itself, so any tightening by open
    // or flush would show.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    auto store = FileStore::open(dir_, "save");
    store->write("room", "hall");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(fs::status(dir_).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A link planted at the temp file's name must not carry the save out of the folder, nor a
// file left there be written through.
TEST_F(StoreFile, TheTempFileCannotBeRedirected) {
    const fs::path outside = dir_ / "outside";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim";
    spit(victim, "keep me");
    const fs::path store = dir_ / "store";
    fs::create_directories(store);
    // The temp name is built from the process id, so the test can work out in advance which name
    // this store will write to.
    const fs::path tmp = store / ("save.json.tmp-" + std::to_string(::getpid()));
    // One obstacle, placed at the temp file's name when plant is called.
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(victim, tmp); }},
        {"a dangling link", [&] { fs::create_symlink(outside / "new", tmp); }},
        {"a stale file with other permissions",
         [&] {
             spit(tmp, "stale");
             fs::permissions(tmp, fs::perms::all);
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = FileStore::open(store, "save");
        // Placed after the open, so that it is the flush that meets it.
        c.plant();
        s->write("round", ++round);
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(slurp(victim), "keep me");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(outside / "new"));
        // symlink_status looks at the entry itself and does not follow it, so a link moved into
        // the save's place would be noticed.
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(store / "save.json")));
        // The stale file was open to everyone; had it been reused as it was, its permissions would
        // have ended up on the save.
        EXPECT_EQ(fs::status(store / "save.json").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(FileStore::open(store, "save")->read("round"), Value(round));
        EXPECT_EQ(listing(store), std::vector<std::string>{"save.json"});
    }
}

TEST_F(StoreMemory, SizeMatchesWhatTheFileStoreWrites) {
    MemoryStore mem;
    auto file = FileStore::open(dir_, "save");
    // Every write goes to both stores, so any difference in size or keys comes from the stores and
    // not from the data.
    auto both = [&](const std::string& key, const Value& v) {
        mem.write(key, v);
        file->write(key, v);
    };
    both("room", "hall");
    both("found", List{"key", 2, 0.5});
    both("broken", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(mem.size(), 0u);
    ASSERT_TRUE(mem.flush());
    ASSERT_TRUE(file->flush());
    // Equal sizes mean the memory store counts encoded bytes as the file has them, including null
    // for the number without a JSON form.
    EXPECT_EQ(mem.size(), file->size());

    both("later", 1);
    EXPECT_EQ(mem.size(), file->size()) << "size follows the last flush, not the record";

    // Stands for a restart: the record goes back to the last flush, so "later" is gone.
    mem.reopen();
    auto reopened = FileStore::open(dir_, "save");
    EXPECT_EQ(mem.keys(), reopened->keys());
    EXPECT_EQ(mem.read("broken"), Value{});
    EXPECT_FALSE(mem.read("later").has_value());
}

TEST_F(StoreMemory, ScriptedFailuresAndSetAside) {
    MemoryStore mem;
    mem.write("score", 1);
    // Exactly the next two flushes fail and the third goes through with the record still intact.
    mem.failNextFlushes(2);
    EXPECT_FALSE(mem.flush());
    EXPECT_FALSE(mem.flush());
    EXPECT_EQ(mem.size(), 0u);
    EXPECT_TRUE(mem.flushedRecord().empty());
    EXPECT_TRUE(mem.flush());
    // Failed flushes are counted too: two failures and one success make 3.
    EXPECT_EQ(mem.flushCount(), 3);
    EXPECT_GT(mem.size(), 0u);
    // find gives a null pointer for a missing key; the fallback turns that into a failed
    // comparison instead of a crash.
    EXPECT_EQ(mem.flushedRecord().find("score") ? *mem.flushedRecord().find("score") : Value{},
              Value(1));

    mem.write("bad", "\xff");
    EXPECT_FALSE(mem.flush()) << "what the file store cannot save, neither can its double";

    // Must drop the flushed copy as well as the record, otherwise the reopen below would bring
    // "score" back.
    mem.setAside("from an older version");
    EXPECT_EQ(mem.setAsideReasons(), std::vector<std::string>{"from an older version"});
    EXPECT_TRUE(mem.keys().empty());
    EXPECT_EQ(mem.size(), 0u);
    mem.reopen();
    EXPECT_TRUE(mem.keys().empty());
}

// The page has no exceptions, so the record's own UTF-8 check must refuse exactly what the
// JSON writer would throw on: a text it lets through that the writer refuses ends the page.
TEST(RecordCodec, RefusesExactlyTheTextsTheJsonWriterRefuses) {
    // Bytes around every boundary of the encoding.
    const unsigned char pool[] = {'a',  0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf,
                                  0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed,
                                  0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
    // A fixed seed, so a text that fails once fails again on the next run.
    std::mt19937 rng(18);
    int refused = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        // Lengths from 0 to 5, so the empty text and sequences cut short at the end both occur.
        const int len = static_cast<int>(rng() % 6);
        for (int i = 0; i < len; ++i) text += static_cast<char>(pool[rng() % sizeof pool]);
        // The JSON library's own verdict is the reference: dump throws a type_error for text it
        // cannot write.
        bool writerRefuses = false;
        try {
            (void)nlohmann::ordered_json(text).dump();
        } catch (const nlohmann::ordered_json::type_error&) {
            writerRefuses = true;
        }
        plat::Record r;
        // In a list, and as the key, as the record holds texts.
        r.set(n % 2 ? text : "k",
              n % 2 ? plat::Value(1) : plat::Value(plat::List{plat::Value(text)}));
        // Odd rounds have the text as a key and even rounds inside a list, so both paths through
        // the encoder are compared with the writer.
        std::string out, error;
        const bool ok = plat::encodeRecord(r, out, error);
        // Checks both directions: refusing a good text is as wrong as passing a bad one.
        ASSERT_EQ(ok, !writerRefuses) << "bytes " << ::testing::PrintToString(text);
        if (!ok) {
            ++refused;
            EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
        }
    }
    EXPECT_GT(refused, 1000) << "the table must reach the refused cases";
}

}  // namespace
