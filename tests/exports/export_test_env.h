#pragma once
// Helpers of the report and export tests: a working folder of the test's own
// (the reports read their status icons from "assets/" under it) and fake
// programs whose behaviour is a line of shell.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/test_env.h"

namespace tarrow::testing {

// Changes the working folder for the scope.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedWorkingDir() {
        std::error_code ec;
        fs::current_path(old_, ec);
    }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    fs::path old_;
};

// The four status icons under `dir`/assets, each a few bytes of its own name.
inline void write_fake_icons(const fs::path& dir) {
    fs::create_directories(dir / "assets");
    for (const char* name : {"normal", "happy", "listen", "worry"})
        write_text(dir / "assets" / (std::string("tarrow-") + name + ".png"), name);
}

// What a converter that succeeds writes: a whole PDF (its header line, NUL
// bytes, its end-of-file line) of `bytes` bytes, at least 15.
inline std::string whole_pdf(size_t bytes) { return "%PDF-1.4\n" + std::string(bytes - 15, '\0') + "%%EOF\n"; }

// Shell lines that write whole_pdf(bytes) to `file` (a shell word).
inline std::string write_whole_pdf(const std::string& file, size_t bytes) {
    return "{ printf '%%PDF-1.4\\n'; /usr/bin/head -c " + std::to_string(bytes - 15) +
           " /dev/zero; printf '%%%%EOF\\n'; } > " + file + "\n";
}

// A fake program in `dir` that records its call in $FAKE_LOG the way
// FakePrograms does, then runs `body` (shell) with the arguments in "$@".
inline void install_script(const fs::path& dir, const std::string& name, const std::string& body) {
    const fs::path script = dir / name;
    write_text(script,
               "#!/bin/sh\n"
               "printf '%s\\0' \"$0\" >> \"$FAKE_LOG\"\n"
               "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$FAKE_LOG\"; done\n"
               "printf '\\001\\0' >> \"$FAKE_LOG\"\n" +
                   body + "\n");
    ::chmod(script.c_str(), 0755);
}

}  // namespace tarrow::testing
