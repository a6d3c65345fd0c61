// Release signatures: the configured public key, and every part of a
// signature file, must hold before a downloaded package counts as verified.
#include <gtest/gtest.h>

#include <span>

#include "app/minisign.h"
#include "support/minisign_signer.h"

namespace tarrow {
namespace {

using testing::base64;
using testing::SignatureFile;
using testing::TestSigner;

// A view without a copy: the string behind it must outlive the span, so don't keep the span of a
// temporary beyond the full expression.
std::span<const unsigned char> bytes_of(std::string_view s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

const std::string kPackage = "#!/bin/sh\necho new version\n";

// The setting is the Base64 form of a whole two-line key file, whose second line is Base64 again.
// That is why most of the refused rows encode twice.
TEST(UpdatePublicKey, ReadsTheKeyFileSettingAndRefusesAnythingElse) {
    const TestSigner signer;
    ASSERT_TRUE(parse_minisign_public_key(signer.public_key_setting()));

    // A key line of the right size: 2 bytes of algorithm, 8 of key id and 32 of key, 42 in all.
    // The rows that use it can thus fail only for what surrounds it. The "XX" row also has 42
    // bytes, so its algorithm is at fault, while the short key has just 32.
    const std::string key_line = base64("Ed" + std::string(8, 'k') + std::string(32, 'p'));
    const struct {
        const char* what;
        std::string setting;
    } refused[] = {
        {"empty", ""},
        {"not Base64", "not base64!"},
        {"only the key line", base64(key_line + "\n")},
        {"no comment line", base64("comment\n" + key_line + "\n")},
        {"other algorithm", base64("untrusted comment: k\n" + base64("XX" + std::string(40, 'k')) + "\n")},
        {"short key", base64("untrusted comment: k\n" + base64("Ed" + std::string(30, 'k')) + "\n")},
        {"three lines", base64("untrusted comment: k\n" + key_line + "\nmore\n")},
    };
    // One message serves all causes, so "what" is the only way to tell the rows apart in a
    // failure.
    for (const auto& c : refused) {
        const auto key = parse_minisign_public_key(c.setting);
        ASSERT_FALSE(key) << c.what;
        EXPECT_EQ(key.error(), "The update public key of this build is not a minisign public key.") << c.what;
    }
}

TEST(UpdateSignature, VerifiesHashedAndPlainSignatures) {
    const TestSigner signer;
    const MinisignPublicKey key = parse_minisign_public_key(signer.public_key_setting()).value();
    // The flag of sign() selects the hashed form (true) or the plain one (false); the verifier
    // takes no such flag and must accept both.
    EXPECT_TRUE(verify_minisign_signature(key, signer.sign(kPackage, true).base64_file(), bytes_of(kPackage)));
    EXPECT_TRUE(verify_minisign_signature(key, signer.sign(kPackage, false).base64_file(), bytes_of(kPackage)));
    // Windows line ends in the signature file change nothing.
    const SignatureFile file = signer.sign(kPackage);
    std::string crlf = file.text();
    // Inserting at the newline moves it to at + 1, so the search goes on at at + 2. From at + 1 it
    // would find the same newline again and never end. For "a\nb", at is 1, the text becomes
    // "a\r\nb" and the search resumes at "b".
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
    EXPECT_TRUE(verify_minisign_signature(key, base64(crlf), bytes_of(kPackage)));
}

TEST(UpdateSignature, EveryBrokenPartFailsClosed) {
    const TestSigner signer;
    const TestSigner stranger;
    const MinisignPublicKey key = parse_minisign_public_key(signer.public_key_setting()).value();
    // The starting point for most cases: each copy changes one part, so the error can be traced to
    // that part.
    const SignatureFile good = signer.sign(kPackage);

    // Another key's signature under this key's id.
    SignatureFile forged = stranger.sign(kPackage);
    {
        std::string raw = decode_base64(forged.signature_line).value();
        const std::string own = decode_base64(good.signature_line).value();
        // Bytes 2 to 9 hold the key id. With the id of the expected key the lookup by id passes,
        // and only the signature itself can give the forgery away, hence "mismatch" and not
        // "different key".
        raw.replace(2, 8, own.substr(2, 8));
        forged.signature_line = base64(raw);
    }
    SignatureFile altered_comment = good;
    // The prefix stays intact, so the file still parses; only the global signature, made over the
    // old comment, no longer fits.
    altered_comment.trusted_comment = "trusted comment: timestamp:1700000000\tfile:other.AppImage";
    SignatureFile foreign_global = good;
    // The global signature covers the signature bytes, without the 10 bytes of algorithm and id,
    // followed by the comment text without its prefix. Here it is made with the stranger's key.
    foreign_global.global_line = base64(stranger.global_signature(
        decode_base64(good.signature_line).value().substr(10) + "timestamp:1700000000\tfile:tarrow.AppImage"));
    SignatureFile unknown_algorithm = good;
    {
        std::string raw = decode_base64(good.signature_line).value();
        // Changes the algorithm but not the length, so the size check cannot be what refuses it.
        raw[0] = 'X';
        unknown_algorithm.signature_line = base64(raw);
    }
    SignatureFile no_trusted_prefix = good;
    no_trusted_prefix.trusted_comment = "comment: timestamp:1700000000";
    SignatureFile short_signature = good;
    // Keeps 40 of the 74 bytes, which still decode as Base64 but cut the 64-byte signature short.
    short_signature.signature_line = base64(decode_base64(good.signature_line).value().substr(0, 40));

    const std::string malformed = "The update's signature is malformed.";
    const std::string mismatch = "The update's signature does not match the downloaded package.";
    const std::string comment = "The trusted comment of the update's signature does not match its signature.";
    const struct {
        const char* what;
        std::string signature;
        std::string data;
        std::string error;
    } cases[] = {
        {"package changed", good.base64_file(), kPackage + " ", mismatch},
        {"signed by another key", stranger.sign(kPackage).base64_file(), kPackage,
         "The update was signed with a different key than this build trusts."},
        {"another key under this key's id", forged.base64_file(), kPackage, mismatch},
        {"trusted comment altered", altered_comment.base64_file(), kPackage, comment},
        {"trusted comment signed by another key", foreign_global.base64_file(), kPackage, comment},
        {"unknown algorithm", unknown_algorithm.base64_file(), kPackage, malformed},
        {"no trusted comment line", no_trusted_prefix.base64_file(), kPackage, malformed},
        {"signature too short", short_signature.base64_file(), kPackage, malformed},
        {"signature file as plain text", good.text(), kPackage, malformed},
        {"three lines", base64(good.untrusted_comment + "\n" + good.signature_line + "\n" + good.trusted_comment),
         kPackage, malformed},
        {"empty", "", kPackage, malformed},
    };
    for (const auto& c : cases) {
        // The span points into the row's own string, which lives as long as the table.
        const Status verified = verify_minisign_signature(key, c.signature, bytes_of(c.data));
        ASSERT_FALSE(verified) << c.what;
        EXPECT_EQ(verified.error(), c.error) << c.what;
    }
}

}  // namespace
}  // namespace tarrow
