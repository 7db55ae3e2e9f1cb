#pragma once

namespace qv {

// What a phase of the engine tick tells the tick. EndTick is the failure rule:
// a step met a value it cannot use, so the tick ends at once and quietly,
// keeping everything it changed before.
enum class Flow { Continue, EndTick };

}  // namespace qv
