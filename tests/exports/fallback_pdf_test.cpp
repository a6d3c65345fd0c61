/*
 * Runs the fallback PDF writer against a temporary folder and reads the written file back,
 * checking its title, page boxes, images and a raw marker. The folder is also the working folder,
 * so the icons a test puts under `assets/` there are the ones the writer picks up. Each made-up
 * icon has its own width, which lets the width of the first image tell which status icon was
 * chosen. A fake zenity records error boxes, so an empty call list means that no box was shown.
 */
#include "exports/fallback_pdf.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <vector>

#include "app/app.h"
#include "exports/export_test_env.h"
#include "exports/pdf_tools.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using testing::FakePrograms;
using testing::ScopedWorkingDir;
using testing::TempDir;

// The four status icons as PNG images told apart by their width.
void write_sized_icons(const fs::path& dir) {
    fs::create_directories(dir / "assets");
    const struct {
        const char* name;
        int width;
    } icons[] = {{"normal", 3}, {"happy", 5}, {"worry", 7}, {"listen", 9}};
    for (const auto& icon : icons) {
        // Two rows of four-byte pixels: the 3-wide icon takes 3 * 2 * 4 = 24 bytes, with a row
        // stride of 12.
        const std::vector<unsigned char> rgba(static_cast<size_t>(icon.width) * 2 * 4, 0x80);
        const std::string path = (dir / "assets" / (std::string("tarrow-") + icon.name + ".png")).string();
        // stb returns 0 on failure. A failed ASSERT leaves this helper only; the calling test goes
        // on.
        ASSERT_NE(stbi_write_png(path.c_str(), icon.width, 2, 4, rgba.data(), icon.width * 4), 0);
    }
}

class FallbackPdf : public ::testing::Test {
protected:
    // Declared before `cwd_` and `target_`, which are built from it. Destruction runs in reverse,
    // so the old working folder is restored before the temporary one goes.
    TempDir dir_;
    ScopedWorkingDir cwd_{dir_.path()};
    FakePrograms fakes_;
    fs::path target_ = dir_ / "out.pdf";

    void SetUp() override { fakes_.install("zenity"); }

    // One argument list per call: index 2 is the title, index 3 the text. Calls add up over a
    // test, newest last.
    std::vector<std::vector<std::string>> boxes() const { return fakes_.calls(); }

    // Returns what reached standard error, "" on success. It writes to the current `target_`, so a
    // test redirects it by assigning that field.
    std::string write(std::string_view name, std::string_view status) {
        ::testing::internal::CaptureStderr();
        write_fallback_pdf(name, status, target_);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(FallbackPdf, OnePageA4WithTitleMarkerAndTheStatusIcon) {
    write_sized_icons(dir_.path());
    const struct {
        const char* status;
        const char* width;
    } cases[] = {{"Completed", "5"}, {"Errors/Incomplete", "7"}, {"Incomplete", "3"}, {"No MADI Assignments", "3"}};
    for (const auto& c : cases) {
        // The name mixes two-byte and four-byte UTF-8 with markup characters; the title must show
        // them unescaped.
        EXPECT_EQ(write("Caf\xc3\xa9 <A&B> \xf0\x9f\x8e\xa7", c.status), "") << c.status;
        const std::string info = testing::pdf_info(target_);
        EXPECT_NE(info.find("Title:           Varno | Tarrow \u2013 Caf\xc3\xa9 <A&B> \xf0\x9f\x8e\xa7\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)\n"), std::string::npos) << info;
        EXPECT_NE(info.find("TrimBox:             0.00     0.00   595.28   841.89\n"), std::string::npos) << info;
        EXPECT_NE(info.find("CropBox:             0.00     0.00   595.28   841.89\n"), std::string::npos) << info;
        const std::vector<testing::PdfImage> images = testing::pdf_images(target_);
        ASSERT_FALSE(images.empty()) << c.status;
        EXPECT_EQ(images[0].width, c.width) << c.status;
        // Searches the raw bytes, so the marker must stand uncompressed in the file.
        EXPECT_NE(testing::read_text(target_).find("/varno-tarrow-report MP\n"), std::string::npos);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FallbackPdf, TheRealIconsAndAnEmptyName) {
    // Overrides `cwd_` until the test ends, so the icons come from the source tree.
    ScopedWorkingDir source_dir(TARROW_SOURCE_DIR);
    EXPECT_EQ(write("", "Completed"), "");
    EXPECT_NE(testing::pdf_info(target_).find("Title:           Varno | Tarrow \u2013 \n"), std::string::npos);
    const auto images = testing::pdf_images(target_);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images[0].width, "500");
}

TEST_F(FallbackPdf, WithoutAnAssetsFolderTheProgramsOwnIconsAreUsed) {
    for (const char* status : {"Completed", "Errors/Incomplete", "Incomplete"}) {
        // Without this, the previous status's file could satisfy the checks.
        fs::remove(target_);
        EXPECT_EQ(write("A", status), "") << status;
        const auto images = testing::pdf_images(target_);
        ASSERT_EQ(images.size(), 1u) << status;
        EXPECT_EQ(images[0].width, "500") << status;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FallbackPdf, FailuresWriteNothingAndShowTheirBox) {
    // An icon that is no PNG image.
    testing::write_fake_icons(dir_.path());
    // `rfind(prefix, 0) == 0` means "starts with"; the decoder's own words after it are left open.
    EXPECT_EQ(write("A", "Completed").rfind("Legacy PDF generation failure: Failed to decode icon image: ", 0), 0u);
    EXPECT_FALSE(fs::exists(target_));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0][2], "--title=Export Error");
    EXPECT_EQ(boxes()[0][3].rfind("--text=Failed to generate PDF:\n\nFailed to decode icon image: ", 0), 0u);

    // A target that cannot be written.
    write_sized_icons(dir_.path());
    target_ = dir_ / "missing" / "out.pdf";
    EXPECT_EQ(write("A", "Completed"), "Failed to write legacy PDF: No such file or directory\n");
    EXPECT_EQ(boxes().back()[3],
              "--text=Failed to save PDF file:\n\nNo such file or directory\n\nPlease check that the file is not open "
              "in another program.");
}

TEST_F(FallbackPdf, ExportUsesTheOpenConfiguration) {
    write_sized_icons(dir_.path());
    App app;
    app.config_header.name = "Studio";
    SdiAssignment slot;
    slot.assigned = AudioSource{MadiChannel{1, 1, "", false, ""}};
    // No status is passed here: one failed slot must lead to the 7-wide icon, as
    // "Errors/Incomplete" does above.
    slot.buzz_result = BuzzResult::Failed;
    app.sdi_channels.resize(1);
    app.sdi_channels[0].assignments = {slot};
    export_legacy_pdf(app, target_);
    EXPECT_NE(testing::pdf_info(target_).find("Title:           Varno | Tarrow \u2013 Studio\n"), std::string::npos);
    const auto images = testing::pdf_images(target_);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images[0].width, "7");  // the worried icon
}

}  // namespace
}  // namespace tarrow
