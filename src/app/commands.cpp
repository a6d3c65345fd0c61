#include "app/commands.h"

namespace tarrow {

// Not wired yet: the routing check and Buzz Out each replace their body here
// when they land.

void routing_check_command(App&) {}
void buzz_out_command(App&) {}

bool routing_summary_clean(const App&) { return true; }

}  // namespace tarrow
