#pragma once
// The interrupted playthrough: a script cut into `# step` sections is played with an
// interruption at every tap of every step (background, restart, Continue), after which the
// step is replayed from its start, since dial positions, sequences, grid layouts and the like
// are forgotten by design.
#include <iosfwd>

#include "apps/drive/driver.h"

namespace drive {

Result runInterrupted(Driver& d, std::istream& script, std::ostream& log);

}  // namespace drive
