#pragma once
// Reading PDF files in tests with poppler's pdfinfo and pdfimages.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace tarrow::testing {

// pdfinfo's report with the page boxes; empty when it cannot read the file.
inline std::string pdf_info(const std::filesystem::path& pdf) {
    auto run = run_process({"/usr/bin/pdfinfo", "-box", pdf.string()});
    return run && run->exit_code == 0 ? run->out : std::string();
}

struct PdfImage {
    std::string width;
    std::string height;
};

// The images of the file (soft masks left out), as pdfimages lists them.
inline std::vector<PdfImage> pdf_images(const std::filesystem::path& pdf) {
    std::vector<PdfImage> images;
    auto run = run_process({"/usr/bin/pdfimages", "-list", pdf.string()});
    if (!run || run->exit_code != 0) return images;
    std::istringstream lines(run->out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, number, type;
        PdfImage image;
        fields >> page >> number >> type >> image.width >> image.height;
        if (type == "image") images.push_back(image);
    }
    return images;
}

}  // namespace tarrow::testing
