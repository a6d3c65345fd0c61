#pragma once
// The release manifest that the update endpoint serves (JSON):
//   "version": the release's semantic version;
//   "notes": optional text; "pub_date": optional RFC 3339 time;
//   "platforms": an object from target name ("linux-x86_64" here) to
//   {"url", "signature", "format"}, or those three at the top level.
// "format" is one of "nsis", "wix", "app" or "appimage"; the package's
// address must be https.

#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "model/result.h"

namespace tarrow {

// This build's target name in the manifest's "platforms".
inline constexpr std::string_view kUpdatePlatform = "linux-x86_64";

struct UpdateManifest {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;  // RFC 3339, checked
    UpdatePackage package;
};

Result<UpdateManifest> parse_update_manifest(std::string_view json, std::string_view platform = kUpdatePlatform);

// The release time as the update window shows it, e.g.
// "2025-03-07 9:30:00.0 +00:00:00" (the time of day as written, the hour
// without a leading zero, the fraction without trailing zeros, the offset
// with seconds); nullopt when the text is not an RFC 3339 time.
std::optional<std::string> format_release_date(std::string_view rfc3339);

}  // namespace tarrow
