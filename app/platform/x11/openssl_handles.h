#pragma once

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>

#include "core/released_by.h"

namespace orvane {

// Owners of the OpenSSL objects the keyring code uses.
using Bignum = std::unique_ptr<BIGNUM, ReleasedBy<BN_clear_free>>;
using BignumContext = std::unique_ptr<BN_CTX, ReleasedBy<BN_CTX_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ReleasedBy<EVP_CIPHER_CTX_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, ReleasedBy<EVP_PKEY_CTX_free>>;

}  // namespace orvane
