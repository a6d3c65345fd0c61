/*
 * Returns the TARROW_DOWNLOAD_PAGE macro, which the build must define as a string.
 */
#include "exports/download_page.h"

namespace tarrow {

const char* download_page_address() { return TARROW_DOWNLOAD_PAGE; }

}  // namespace tarrow
