/*
 * Turns writes counted from 1 into libxlsxwriter calls and hands back the finished file as bytes.
 * Workbook owns the library's workbook, the scratch file behind it, the formats made so far and
 * the first error; a Sheet is a thin handle that points back to it. Cell writes pass a shared
 * check, then feed the library's result into fail(). The order is create(), add_sheet(), the
 * writes, then finish(), which closes the library's workbook and reads the scratch file.
 */
#include "exports/xlsx_writer.h"

#include <xlsxwriter.h>

#include "platform/files.h"

namespace tarrow::xlsx {

namespace {

// Cells beyond the sheet are refused here with the writer's own error,
// because its row and column types would silently wrap larger numbers.
bool inside(Row row, Col col) { return row >= 1 && row <= kMaxRow && col >= 1 && col <= kMaxCol; }

// Only for numbers that passed inside(): row 1 becomes 0 and row 1048576 becomes 1048575, while
// row 0 would wrap round to a huge number.
lxw_row_t to_row(Row row) { return static_cast<lxw_row_t>(row - 1); }
lxw_col_t to_col(Col col) { return static_cast<lxw_col_t>(col - 1); }

// The writer takes 0 for "no colour" and names black apart.
lxw_color_t writer_color(uint32_t rgb) { return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : lxw_color_t{rgb}; }

}  // namespace

// The error belongs to the workbook, so a failed write on one sheet stops writes on its other
// sheets too.
bool Sheet::failed() const { return book_->error_.has_value(); }

// With fits true, fail() is given no error and returns false, so the write goes on; with fits
// false it records the range error. After an earlier error it is not called.
bool Sheet::can_write(bool fits) {
    return !failed() && !book_->fail(fits ? LXW_NO_ERROR : LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
}

void Sheet::text(Row row, Col col, const std::string& text, const Style& style) {
    if (!can_write(inside(row, col))) return;
    book_->fail(worksheet_write_string(sheet_, to_row(row), to_col(col), text.c_str(), book_->format(style)));
}

void Sheet::number(Row row, Col col, double value, const Style& style) {
    if (!can_write(inside(row, col))) return;
    book_->fail(worksheet_write_number(sheet_, to_row(row), to_col(col), value, book_->format(style)));
}

void Sheet::merge(Row row, Col first, Col last, const std::string& text, const Style& style) {
    if (!can_write(inside(row, first) && inside(row, last))) return;
    book_->fail(worksheet_merge_range(sheet_, to_row(row), to_col(first), to_row(row), to_col(last), text.c_str(),
                                      book_->format(style)));
}

void Sheet::width(Col first, Col last, double width) {
    if (!can_write(inside(1, first) && inside(1, last))) return;
    book_->fail(worksheet_set_column(sheet_, to_col(first), to_col(last), width, nullptr));
}

// This library call returns no result to check. freeze(2, 1) passes 1 and 0, which keeps the top
// row in view.
void Sheet::freeze(Row row, Col col) {
    if (!can_write(inside(row, col))) return;
    worksheet_freeze_panes(sheet_, to_row(row), to_col(col));
}

void Sheet::url(Row row, Col col, const std::string& address) {
    if (!can_write(inside(row, col))) return;
    book_->fail(worksheet_write_url(sheet_, to_row(row), to_col(col), address.c_str(), nullptr));
}

Result<std::unique_ptr<Workbook>> Workbook::create() {
    auto file = ScratchFile::create(".tarrow-workbook-");
    if (!file) return Error{file.error()};
    std::unique_ptr<Workbook> book(new Workbook(std::move(file).value(), temp_directory().string()));
    if (book->book_ == nullptr) return Error{lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)};
    return book;
}

Workbook::Workbook(ScratchFile file, std::string tmpdir) : file_(std::move(file)), tmpdir_(std::move(tmpdir)) {
    lxw_workbook_options options{};
    options.tmpdir = tmpdir_.data();
    book_ = workbook_new_opt(file_.path().c_str(), &options);
}

// After finish() has closed the workbook book_ is null, so it is not freed twice.
Workbook::~Workbook() {
    if (book_ != nullptr) lxw_workbook_free(book_);
}

bool Workbook::fail(int error) {
    if (error == LXW_NO_ERROR) return false;
    if (!error_) error_ = lxw_strerror(static_cast<lxw_error>(error));
    return true;
}

Status Workbook::status() const {
    if (error_) return Error{*error_};
    return ok_status();
}

// A refused name is returned to the caller only; it is not kept in error_, so status() does not
// show it.
Result<Sheet> Workbook::add_sheet(const std::string& name) {
    if (const lxw_error error = workbook_validate_sheet_name(book_, name.c_str()); error != LXW_NO_ERROR)
        return Error{lxw_strerror(error)};
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (sheet == nullptr) return Error{lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)};
    return Sheet(*this, sheet);
}

Result<std::string> Workbook::finish() {
    if (error_) return Error{*error_};
    // Closing frees the workbook whatever the outcome.
    const lxw_error error = workbook_close(book_);
    book_ = nullptr;
    // The cached formats belonged to the workbook just freed.
    formats_.clear();
    if (error != LXW_NO_ERROR) return Error{lxw_strerror(error)};
    return read_file_bytes(file_.path());
}

// Equal styles share one format through the map; an all-default style needs none and gives null.
lxw_format* Workbook::format(const Style& style) {
    if (style == Style{}) return nullptr;
    if (const auto found = formats_.find(style); found != formats_.end()) return found->second;
    lxw_format* f = workbook_add_format(book_);
    if (style.size != 0) format_set_font_size(f, style.size);
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.color) format_set_font_color(f, writer_color(*style.color));
    if (style.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, writer_color(*style.fill));
    }
    // None is ruled out first, so anything but Thin means Medium here; a new border kind would
    // need its own case.
    if (style.border != Border::None) format_set_border(f, style.border == Border::Thin ? LXW_BORDER_THIN : LXW_BORDER_MEDIUM);
    if (style.align != Align::Default) format_set_align(f, style.align == Align::Left ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
    if (style.wrap) format_set_text_wrap(f);
    formats_.emplace(style, f);
    return f;
}

}  // namespace tarrow::xlsx
