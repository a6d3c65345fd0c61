#pragma once
// A minisign key pair made for one test, and signature files made with it
// (the same file layout as the minisign tool writes), so that tests can sign
// packages and spoil any part of a signature.

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarrow::testing {

inline std::string base64(std::string_view bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

// The four lines of a signature file.
struct SignatureFile {
    std::string untrusted_comment = "untrusted comment: signature from minisign secret key";
    std::string signature_line;  // Base64 of algorithm, key id, signature
    std::string trusted_comment;  // whole line, "trusted comment: ..."
    std::string global_line;      // Base64 of the trusted comment's signature

    std::string text() const {
        return untrusted_comment + "\n" + signature_line + "\n" + trusted_comment + "\n" + global_line + "\n";
    }
    std::string base64_file() const { return base64(text()); }
};

class TestSigner {
public:
    TestSigner() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
        crypto_sign_keypair(public_key_.data(), secret_key_.data());
        randombytes_buf(key_id_.data(), key_id_.size());
    }

    // Base64 of the two-line public-key file, as the build setting holds it.
    std::string public_key_setting() const {
        const std::string raw = "Ed" + bytes(key_id_) + bytes(public_key_);
        return base64("untrusted comment: minisign public key\n" + base64(raw) + "\n");
    }

    // prehashed: the "ED" form over the BLAKE2b-512 hash; else "Ed" over the data.
    SignatureFile sign(std::string_view data, bool prehashed = true,
                       std::string_view comment = "timestamp:1700000000\tfile:tarrow.AppImage") const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        const auto* bytes_in = reinterpret_cast<const unsigned char*>(data.data());
        if (prehashed) {
            unsigned char hash[crypto_generichash_BYTES_MAX];
            crypto_generichash(hash, sizeof hash, bytes_in, data.size(), nullptr, 0);
            crypto_sign_detached(signature.data(), nullptr, hash, sizeof hash, secret_key_.data());
        } else {
            crypto_sign_detached(signature.data(), nullptr, bytes_in, data.size(), secret_key_.data());
        }
        SignatureFile file;
        file.signature_line = base64(std::string(prehashed ? "ED" : "Ed") + bytes(key_id_) + bytes(signature));
        file.trusted_comment = "trusted comment: " + std::string(comment);
        file.global_line = base64(global_signature(bytes(signature) + std::string(comment)));
        return file;
    }

    std::string global_signature(std::string_view message) const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                             message.size(), secret_key_.data());
        return bytes(signature);
    }

private:
    template <size_t N>
    static std::string bytes(const std::array<unsigned char, N>& a) {
        return std::string(reinterpret_cast<const char*>(a.data()), N);
    }

    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key_{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key_{};
    std::array<unsigned char, 8> key_id_{};
};

}  // namespace tarrow::testing
