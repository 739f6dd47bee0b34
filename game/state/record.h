#pragma once
// The saved record: its keys in their written order, and the check that a record can be
// read back whole before anything of it is loaded.
#include <optional>
#include <string>

namespace plat {
class KeyValueStore;
}

namespace game {
// Why the record cannot be read back, or nothing when it can.
std::optional<std::string> checkRecord(const plat::KeyValueStore& so);
}  // namespace game
