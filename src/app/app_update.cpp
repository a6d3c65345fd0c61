// Placeholder until the per-frame update lands.
#include "app/frame.h"

namespace tarrow {

void app_update(App&, FrameContext&) {}

}  // namespace tarrow
