/*
 * Encrypts and decrypts secrets with a random key held in the user's keyring. protect and
 * unprotect both ask key() for it, which returns its cached copy or searches the keyring; only
 * protect lets it create a missing one. Each then sets up a Cipher for a single message from that
 * key and a nonce. The output of protect carries the nonce and tag that unprotect needs, and
 * keyring or cipher failures are thrown as SecretProtectionError.
 */
#include "platform/x11/secret_service_protector.h"

#include <gcrypt.h>
#include <libsecret/secret.h>

#include <cstring>
#include <memory>

namespace orvane {

namespace {

constexpr char kMagic[] = "OVS1";
constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

const SecretSchema* schema() {
    // SECRET_SCHEMA_NONE leaves matching on the schema name switched on, so a change to the name
    // or to the purpose attribute would make keys already stored impossible to find. The null
    // entry ends the attribute list.
    static const SecretSchema s = {
        "org.orvane.desktop.ProtectionKey",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &s;
}

constexpr const char* kPurpose = "secret-protection";

struct GErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct GObjectUnref {
    void operator()(gpointer o) const { g_object_unref(o); }
};
struct HashTableUnref {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
struct SecretValueUnref {
    void operator()(SecretValue* v) const { secret_value_unref(v); }
};
struct ItemListFree {
    void operator()(GList* l) const { g_list_free_full(l, g_object_unref); }
};

using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Takes ownership of error, which may be null. Its message is copied into the exception before
// owned frees it on the way out.
[[noreturn]] void fail(const std::string& what, GError* error) {
    ErrorPtr owned(error);
    throw SecretProtectionError("Secret Service: " + what + (error ? std::string(": ") + error->message : ""));
}

void initCrypto() {
    // Runs once per process, as the initialiser of a static. gcry_check_version has to come before
    // other libgcrypt use, and the finishing step is skipped when something else in the process
    // has already done it. A failure is remembered, so later calls throw too.
    static bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    if (!ready) throw SecretProtectionError("libgcrypt is not usable");
}

std::unique_ptr<GHashTable, HashTableUnref> attributes() {
    // g_hash_table_new sets no destroy functions: the table only borrows its strings, which must
    // outlive it. Both are constants here.
    std::unique_ptr<GHashTable, HashTableUnref> t(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(t.get(), const_cast<char*>("purpose"), const_cast<char*>(kPurpose));
    return t;
}

class Cipher {
public:
    Cipher(const std::string& key, const unsigned char* nonce) {
        initCrypto();
        // The gcry calls return 0 on success, so the chain stops at the first failure. The
        // destructor does not run for an object whose constructor throws, which is why the handle
        // is closed here.
        if (gcry_cipher_open(&m_h, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM, GCRY_CIPHER_SECURE) ||
            gcry_cipher_setkey(m_h, key.data(), key.size()) || gcry_cipher_setiv(m_h, nonce, kNonceSize)) {
            if (m_h) gcry_cipher_close(m_h);
            throw SecretProtectionError("the cipher cannot be set up");
        }
    }
    ~Cipher() { gcry_cipher_close(m_h); }
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    gcry_cipher_hd_t get() const { return m_h; }

private:
    gcry_cipher_hd_t m_h = nullptr;
};

}  // namespace

std::string SecretServiceProtector::key(bool create) {
    // Once found or created, the key stays in memory for the life of this object, and later
    // changes in the keyring are not noticed.
    if (m_key) return *m_key;
    GError* error = nullptr;
    std::unique_ptr<SecretService, GObjectUnref> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
    if (!service) fail("no keyring service", error);

    // Searched without unlocking: a locked keyring must fail here, not wait for a prompt.
    auto attrs = attributes();
    std::unique_ptr<GList, ItemListFree> items(
        secret_service_search_sync(service.get(), schema(), attrs.get(), SECRET_SEARCH_LOAD_SECRETS, nullptr, &error));
    if (error) fail("search failed", error);
    for (GList* l = items.get(); l; l = l->next) {
        auto* item = static_cast<SecretItem*>(l->data);
        // An item that is locked, has no secret loaded or is not exactly 32 bytes long is passed
        // over, so a search hit can still end as no key.
        if (secret_item_get_locked(item)) continue;
        std::unique_ptr<SecretValue, SecretValueUnref> value(secret_item_get_secret(item));
        if (!value) continue;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.get(), &length);
        if (length != kKeySize) continue;
        m_key = std::string(bytes, length);
        return *m_key;
    }
    // unprotect stops here: a newly made key could not open data encrypted under another one.
    if (!create) throw SecretProtectionError("Secret Service: no protection key in the keyring");

    // A locked default keyring is never unlocked from here (that would wait for a prompt).
    // Without one yet, the service creates it on the first store.
    std::unique_ptr<SecretCollection, GObjectUnref> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (error) fail("no default keyring", error);
    if (collection && secret_collection_get_locked(collection.get()))
        throw SecretProtectionError("Secret Service: the keyring is locked");

    initCrypto();
    std::string fresh(kKeySize, '\0');
    gcry_randomize(fresh.data(), fresh.size(), GCRY_STRONG_RANDOM);
    std::unique_ptr<SecretValue, SecretValueUnref> value(
        secret_value_new(fresh.data(), static_cast<gssize>(fresh.size()), "application/octet-stream"));
    if (!secret_service_store_sync(service.get(), schema(), attrs.get(), SECRET_COLLECTION_DEFAULT,
                                   "orvane: protection key", value.get(), nullptr, &error))
        fail("cannot store the protection key", error);
    // Cached only once the store has succeeded, or secrets could be encrypted under a key that the
    // keyring does not hold and be lost with this process.
    m_key = fresh;
    return *m_key;
}

std::string SecretServiceProtector::protect(const std::string& secret) {
    const auto k = key(true);
    initCrypto();
    unsigned char nonce[kNonceSize];
    // GCM must not see the same nonce twice under one key, so every call draws a new one.
    // Protecting the same secret twice therefore gives different bytes.
    gcry_create_nonce(nonce, sizeof nonce);
    Cipher cipher(k, nonce);
    std::string out(kMagic, kMagicSize);
    out.append(reinterpret_cast<const char*>(nonce), kNonceSize);
    // GCM keeps the length: a 10-byte secret gives 4 + 12 + 10 + 16 = 42 bytes in all.
    std::string body(secret.size(), '\0');
    unsigned char tag[kTagSize];
    if (gcry_cipher_encrypt(cipher.get(), body.data(), body.size(), secret.data(), secret.size()) ||
        gcry_cipher_gettag(cipher.get(), tag, sizeof tag))
        throw SecretProtectionError("the secret cannot be encrypted");
    out += body;
    out.append(reinterpret_cast<const char*>(tag), kTagSize);
    return out;
}

std::string SecretServiceProtector::unprotect(const std::string& protectedBytes) {
    // The shortest valid input is 32 bytes, an encrypted empty secret. The check also keeps the
    // unsigned subtraction for bodySize from wrapping round; 42 bytes give a body of 10.
    if (protectedBytes.size() < kMagicSize + kNonceSize + kTagSize ||
        protectedBytes.compare(0, kMagicSize, kMagic) != 0)
        throw SecretProtectionError("not a protected secret");
    const auto k = key(false);
    const auto* nonce = reinterpret_cast<const unsigned char*>(protectedBytes.data() + kMagicSize);
    const auto bodySize = protectedBytes.size() - kMagicSize - kNonceSize - kTagSize;
    Cipher cipher(k, nonce);
    std::string out(bodySize, '\0');
    const char* body = protectedBytes.data() + kMagicSize + kNonceSize;
    // Decryption yields bytes even with a wrong key or altered data; only the tag check tells. So
    // out is returned only after gcry_cipher_checktag has passed.
    if (gcry_cipher_decrypt(cipher.get(), out.data(), out.size(), body, bodySize) ||
        gcry_cipher_checktag(cipher.get(), body + bodySize, kTagSize))
        throw SecretProtectionError("the protected secret does not match this user's key");
    return out;
}

std::unique_ptr<SecretProtector> makeSecretProtector() { return std::make_unique<SecretServiceProtector>(); }

}  // namespace orvane
