// How a screen ends, for its caller.
#pragma once

namespace ui {

enum class Outcome { Stay, Back, Done, Abort };

}  // namespace ui
