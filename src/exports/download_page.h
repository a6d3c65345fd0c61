#pragma once
// The product's download page, a setting of the build (TARROW_DOWNLOAD_PAGE),
// linked from the reports.

namespace tarrow {

const char* download_page_address();

}  // namespace tarrow
