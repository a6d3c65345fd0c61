// Placeholder until the glyph mapping lands.
#include "app/screen_text.h"

namespace tarrow {

std::string screen_text(std::string_view text) { return std::string(text); }

}  // namespace tarrow
