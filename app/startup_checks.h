#pragma once

#include <string>

namespace kavo {

// Why the game's content cannot be loaded at all (no assets folder, no readable catalog), or
// empty when it can. Damage inside single files is the content loader's business: what
// cannot be read is left out and the rest loads.
std::string ContentProblem();

}  // namespace kavo
