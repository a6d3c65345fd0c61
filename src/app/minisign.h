#pragma once
// Minisign public keys and signatures, checked with Ed25519 (libsodium).
//
// A public-key file is two lines: an untrusted comment and the Base64 of
// "Ed", an 8-byte key id and the 32-byte key. A signature file is four
// lines: an untrusted comment, the Base64 of the algorithm ("ED": the
// signature covers the BLAKE2b-512 hash of the data; "Ed": the data itself),
// the key id and the 64-byte signature, a "trusted comment: " line, and the
// Base64 of a signature over the signature bytes followed by the trusted
// comment. Keys and signatures reach the program as the Base64 of their
// whole file.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

struct MinisignPublicKey {
    std::array<unsigned char, 8> key_id{};
    std::array<unsigned char, 32> key{};
};

// Standard Base64 with padding; nullopt for anything else.
std::optional<std::string> decode_base64(std::string_view text);

// Reads the Base64 of a public-key file.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_key_file);

// Checks the Base64 of a signature file against `data`: the key id, the
// signature and the trusted comment's signature must all match. Any
// malformed part fails.
Status verify_minisign_signature(const MinisignPublicKey& key, std::string_view base64_signature_file,
                                 std::span<const unsigned char> data);

}  // namespace tarrow
