#pragma once

namespace Brightloop {

// Which remote values a tester runs with: none chosen yet, the live ones ("auto"; the word is taken
// in C++), or a hand-picked set.
enum class BLQAMode { unknown = 0, Auto = 1, manual = 2 };

}  // namespace Brightloop
