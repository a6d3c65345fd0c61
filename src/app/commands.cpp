#include "app/commands.h"

namespace tarrow {

// Not wired yet: the PDF export replaces its body here when it lands.

void export_pdf_command(App&) {}

}  // namespace tarrow
