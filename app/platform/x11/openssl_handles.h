#pragma once

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>

namespace orvane {

// Owners of the OpenSSL objects the keyring code uses.
struct BignumFree {
    void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
struct BignumContextFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct KeyContextFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};

using Bignum = std::unique_ptr<BIGNUM, BignumFree>;
using BignumContext = std::unique_ptr<BN_CTX, BignumContextFree>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, KeyContextFree>;

}  // namespace orvane
