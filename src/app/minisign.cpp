/*
 * Decodes minisign keys and signatures in two layers of Base64, the whole file first and then its
 * binary lines, and checks data against them with libsodium. Line counts, prefixes and decoded
 * lengths are settled before any byte is read at a fixed offset. Verification then goes from the
 * key id to the signature over the data and last to the one over the trusted comment; success is
 * returned only after all three.
 */
#include "app/minisign.h"

#include <sodium.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "model/text_lines.h"

namespace tarrow {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
// The space at the end counts as prefix, so the signed comment text starts after it.
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

bool sodium_ready() {
    static std::once_flag once;
    static bool ready = false;
    // sodium_init gives 1 when the library was already initialised, so only a negative value is a
    // failure.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// The lines of a key or signature file; empty lines at the end are dropped.
std::vector<std::string_view> file_lines(std::string_view text) {
    // The lines are views into text, which must outlive them; callers keep the decoded file in a
    // local for that.
    std::vector<std::string_view> lines = split_lines(text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A Base64 line that must decode to exactly `size` bytes.
std::optional<std::string> decode_exact(std::string_view line, size_t size) {
    std::optional<std::string> bytes = decode_base64(line);
    if (!bytes || bytes->size() != size) return std::nullopt;
    return bytes;
}

const unsigned char* bytes_of(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
    if (!sodium_ready()) return std::nullopt;
    // Four characters give three bytes, and the extra three cover a remainder: 8 characters get
    // room for 9 bytes, of which at most 6 are used.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first foreign character and still reports
    // success. For "QUJD!" it decodes three bytes and stops before the "!", so only comparing end
    // with the text's end refuses it. Line breaks are refused the same way, as no characters are
    // set to be ignored.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_key_file) {
    const Error malformed{"The update public key of this build is not a minisign public key."};
    const std::optional<std::string> file = decode_base64(base64_key_file);
    if (!file) return malformed;
    const std::vector<std::string_view> lines = file_lines(*file);
    if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) return malformed;
    // 42 bytes: the tag at 0, the key id at 2 and the key at 10, which the copies below rely on.
    const std::optional<std::string> raw = decode_exact(lines[1], 2 + 8 + 32);
    if (!raw || raw->compare(0, 2, "Ed") != 0) return malformed;
    MinisignPublicKey key;
    std::memcpy(key.key_id.data(), raw->data() + 2, key.key_id.size());
    std::memcpy(key.key.data(), raw->data() + 10, key.key.size());
    return key;
}

Status verify_minisign_signature(const MinisignPublicKey& key, std::string_view base64_signature_file,
                                 std::span<const unsigned char> data) {
    const Error malformed{"The update's signature is malformed."};
    if (!sodium_ready()) return Error{"The signature check could not start."};
    const std::optional<std::string> file = decode_base64(base64_signature_file);
    if (!file) return malformed;
    const std::vector<std::string_view> lines = file_lines(*file);
    if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix))
        return malformed;
    const std::optional<std::string> signature = decode_exact(lines[1], 2 + 8 + crypto_sign_BYTES);
    const std::optional<std::string> global = decode_exact(lines[3], crypto_sign_BYTES);
    if (!signature || !global) return malformed;

    const std::string_view algorithm(signature->data(), 2);
    const bool prehashed = algorithm == "ED";
    if (!prehashed && algorithm != "Ed") return malformed;
    // The id only names a key and proves nothing; comparing it first gives a mismatch its own
    // message instead of a failed signature.
    if (std::memcmp(signature->data() + 2, key.key_id.data(), key.key_id.size()) != 0)
        return Error{"The update was signed with a different key than this build trusts."};
    // Skips the 2-byte tag and the 8-byte key id.
    const unsigned char* signature_bytes = bytes_of(*signature) + 10;

    int verified = -1;
    if (prehashed) {
        unsigned char hash[crypto_generichash_BYTES_MAX];
        // The output length enters into BLAKE2b itself, so the full 64 bytes must be asked for; a
        // shorter hash is not a prefix of this one.
        crypto_generichash(hash, sizeof hash, data.data(), data.size(), nullptr, 0);
        verified = crypto_sign_verify_detached(signature_bytes, hash, sizeof hash, key.key.data());
    } else {
        verified = crypto_sign_verify_detached(signature_bytes, data.data(), data.size(), key.key.data());
    }
    if (verified != 0) return Error{"The update's signature does not match the downloaded package."};

    // The trusted comment is signed together with the signature.
    std::string signed_comment(reinterpret_cast<const char*>(signature_bytes), crypto_sign_BYTES);
    // For "trusted comment: v1" the checked message is the 64 signature bytes and "v1", 66 bytes
    // in all. This ties the comment to this one signature, so one taken from another file fails.
    signed_comment += lines[2].substr(kTrustedPrefix.size());
    if (crypto_sign_verify_detached(bytes_of(*global), bytes_of(signed_comment), signed_comment.size(),
                                    key.key.data()) != 0)
        return Error{"The trusted comment of the update's signature does not match its signature."};
    return ok_status();
}

}  // namespace tarrow
