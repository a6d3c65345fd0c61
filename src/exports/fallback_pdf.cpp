#include "exports/fallback_pdf.h"

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

#include <cstdio>
#include <memory>

#include "app/app.h"
#include "exports/export_error.h"
#include "exports/report_buzz_status.h"
#include "exports/report_common.h"
#include "model/utf8.h"
#include "platform/files.h"

namespace tarrow {

namespace {

constexpr HPDF_REAL kA4Width = 595.2756f;   // 210 mm in points
constexpr HPDF_REAL kA4Height = 841.8898f;  // 297 mm
// Without a size of its own, an image is placed at the origin at 300 dots
// per inch.
constexpr HPDF_REAL kDefaultImageDpi = 300.0f;

// The first error the writer reported; its calls then return failure.
struct WriterError {
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = 0;
    std::string text() const {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "PDF writer error 0x%04X (detail %u)", static_cast<unsigned>(code),
                      static_cast<unsigned>(detail));
        return buffer;
    }
};

void on_writer_error(HPDF_STATUS code, HPDF_STATUS detail, void* user_data) {
    auto* error = static_cast<WriterError*>(user_data);
    if (error->code == HPDF_OK) *error = WriterError{code, detail};
}

struct DocFree {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};
using Document = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocFree>;

// The marked-content point (operator MP), which the writer has no call for:
// written into the page's content stream as it stands.
HPDF_STATUS add_marker(HPDF_Page page, const char* tag) {
    auto* attributes = static_cast<HPDF_PageAttr>(page->attr);
    if (HPDF_STATUS status = HPDF_Stream_WriteEscapeName(attributes->stream, tag); status != HPDF_OK) return status;
    return HPDF_Stream_WriteStr(attributes->stream, " MP\012");
}

HPDF_STATUS add_box(HPDF_Page page, const char* key) {
    return HPDF_Dict_Add(page, key, HPDF_Box_Array_New(page->mmgr, HPDF_Box{0, 0, kA4Width, kA4Height}));
}

// The title as a PDF text string in UTF-16 (with its byte order mark), which
// holds every character; the writer's own text encoders stop at U+FFFF.
void set_title(HPDF_Doc pdf, std::string_view title) {
    std::string utf16 = "\xFE\xFF";
    const auto put = [&](char32_t unit) {
        utf16 += static_cast<char>(unit >> 8);
        utf16 += static_cast<char>(unit & 0xFF);
    };
    const std::string text = valid_utf8(title);
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        i += decode_utf8(text, i, cp);
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    // Setting an attribute makes the information dictionary; the text then
    // goes in as bytes.
    if (HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, "") != HPDF_OK || pdf->info == nullptr) return;
    HPDF_Dict_Add(pdf->info, "Title",
                  HPDF_Binary_New(pdf->mmgr, reinterpret_cast<HPDF_BYTE*>(utf16.data()), static_cast<HPDF_UINT>(utf16.size())));
}

}  // namespace

const char* fallback_pdf_icon(std::string_view buzz_status) {
    if (buzz_status == "Errors/Incomplete") return status_icon::worry;
    if (buzz_status == "Completed") return status_icon::happy;
    return status_icon::normal;
}

Result<std::string> fallback_pdf_bytes(std::string_view title, std::string_view png) {
    WriterError error;
    Document doc(HPDF_New(on_writer_error, &error));
    if (!doc) return Error{"Failed to create the PDF document"};
    HPDF_Doc pdf = doc.get();

    HPDF_Image image = HPDF_LoadPngImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(png.data()),
                                                static_cast<HPDF_UINT>(png.size()));
    if (image == nullptr) return Error{"Failed to decode icon image: " + error.text()};

    set_title(pdf, title);

    HPDF_Page page = HPDF_AddPage(pdf);
    if (page != nullptr) {
        HPDF_Page_SetWidth(page, kA4Width);
        HPDF_Page_SetHeight(page, kA4Height);
        add_box(page, "CropBox");
        add_box(page, "TrimBox");
        add_marker(page, "varno-tarrow-report");
        const HPDF_REAL scale = 72.0f / kDefaultImageDpi;
        HPDF_Page_DrawImage(page, image, 0, 0, static_cast<HPDF_REAL>(HPDF_Image_GetWidth(image)) * scale,
                            static_cast<HPDF_REAL>(HPDF_Image_GetHeight(image)) * scale);
    }
    if (error.code != HPDF_OK) return Error{"Failed to build the PDF page: " + error.text()};

    if (HPDF_SaveToStream(pdf) != HPDF_OK) return Error{"Failed to serialise the PDF: " + error.text()};
    std::string bytes(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(pdf);
    const HPDF_STATUS read = HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // The whole stream fits the buffer, so reading ends with "end of stream".
    if (read != HPDF_OK && read != HPDF_STREAM_EOF) return Error{"Failed to serialise the PDF: " + error.text()};
    bytes.resize(size);
    return bytes;
}

void write_fallback_pdf(std::string_view configuration_name, std::string_view buzz_status,
                        const std::filesystem::path& target) {
    const char* icon_path = fallback_pdf_icon(buzz_status);
    auto document = [&]() -> Result<std::string> {
        auto icon = read_status_icon(icon_path);
        if (!icon) return Error{std::string("Failed to read icon file ") + icon_path + ": " + icon.error()};
        return fallback_pdf_bytes("Varno | Tarrow \u2013 " + std::string(configuration_name), icon.value());
    }();
    // Its lines on standard error read otherwise than its boxes.
    if (!document) {
        report_error({"Legacy PDF generation failure: " + document.error(),
                      export_error_box("Failed to generate PDF:", document.error())});
        return;
    }
    if (auto written = write_file_atomic(target, document.value()); !written) {
        report_error({"Failed to write legacy PDF: " + written.error(),
                      export_error_box("Failed to save PDF file:", written.error(),
                                       "Please check that the file is not open in another program.")});
    }
}

void export_legacy_pdf(const App& app, const std::filesystem::path& target) {
    write_fallback_pdf(app.config_header.name, report_buzz_status(app).status, target);
}

}  // namespace tarrow
