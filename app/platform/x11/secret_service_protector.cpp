/*
 * Encrypts and decrypts secrets with AES-256-GCM under a random key that is stored in the user's
 * keyring. protect() and unprotect() both get the key from key(), which looks in the cached copy,
 * then in the keyring, and creates one only on behalf of protect(). The D-Bus helpers above them
 * return error replies as messages, so each caller checks the reply and turns a bad one into a
 * SecretProtectionError through fail(). Keyring calls and prompts block the calling thread.
 */
#include "platform/x11/secret_service_protector.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstring>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QMap>

#include "platform/x11/openssl_handles.h"
#include "platform/x11/secret_service_prompt.h"
#include "platform/x11/secret_service_session.h"

namespace orvane {

namespace {

constexpr char kMagic[] = "OVS1";
// Leaves out the terminating zero of kMagic. These sizes fix the layout of what is already stored,
// so changing one makes existing protected secrets unreadable.
constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using Paths = QList<QDBusObjectPath>;
using Attributes = QMap<QString, QString>;

// The item's attributes: ours, and the schema's name that libsecret adds to every item it
// stores (keys stored by earlier versions carry it).
Attributes attributes() {
    // Used both to search and to store. If a value changes, keys stored before are no longer
    // found, and what they encrypted cannot be opened.
    return {{"purpose", "secret-protection"}, {"xdg:schema", "org.orvane.desktop.ProtectionKey"}};
}

[[noreturn]] void fail(const std::string& what, const QDBusMessage& reply = {}) {
    // Without a reply, or with one that is not an error, the message goes out with no detail after
    // it.
    const QString detail = reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
    throw SecretProtectionError("Secret Service: " + what + (detail.isEmpty() ? "" : ": " + detail.toStdString()));
}

QDBusMessage call(QDBusConnection& bus, const QString& path, const char* interface, const char* method,
                  const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(SecretServiceSession::service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message);
}

QDBusMessage callService(QDBusConnection& bus, const char* method, const QVariantList& arguments) {
    return call(bus, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", method, arguments);
}

// The object a call made, after its prompt when the service asks the user first.
QDBusObjectPath afterPrompt(QDBusConnection& bus, const QDBusObjectPath& made, const QDBusObjectPath& prompt) {
    // The Secret Service uses the path "/" for "no prompt needed"; otherwise the path of the made
    // object is known only from the prompt's result.
    if (prompt.path() == "/") return made;
    SecretServicePrompt shown(bus, prompt.path());
    return qvariant_cast<QDBusObjectPath>(shown.run().variant());
}

// The default keyring, created (as the service asks) when there is none yet.
QDBusObjectPath defaultCollection(QDBusConnection& bus) {
    const QDBusMessage alias = callService(bus, "ReadAlias", {QString("default")});
    if (alias.type() != QDBusMessage::ReplyMessage || alias.arguments().isEmpty()) fail("no default keyring", alias);
    const auto path = alias.arguments().at(0).value<QDBusObjectPath>();
    // Here "/" means that the alias points to no collection, so one is created and given the alias
    // "default".
    if (path.path() != "/") return path;
    const QVariantMap properties{{"org.freedesktop.Secret.Collection.Label", QString("Default keyring")}};
    const QDBusMessage created = callService(bus, "CreateCollection", {properties, QString("default")});
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().size() != 2)
        fail("no default keyring", created);
    return afterPrompt(bus, created.arguments().at(0).value<QDBusObjectPath>(),
                       created.arguments().at(1).value<QDBusObjectPath>());
}

bool locked(QDBusConnection& bus, const QDBusObjectPath& collection) {
    const QDBusMessage reply = call(bus, collection.path(), "org.freedesktop.DBus.Properties", "Get",
                                    {QString("org.freedesktop.Secret.Collection"), QString("Locked")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        fail("the keyring's state cannot be read", reply);
    // Properties.Get wraps its value in a D-Bus variant, which has to be unwrapped before the
    // conversion.
    return reply.arguments().at(0).value<QDBusVariant>().variant().toBool();
}

std::string randomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // RAND_priv_bytes reports failure as 0 or -1, hence the comparison with 1 and not a test for
    // non-zero.
    if (RAND_priv_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(size)) != 1)
        throw SecretProtectionError("no random bytes");
    return bytes;
}

// AES-256-GCM with `key` and `nonce`; `decrypt` checks `tag`, otherwise it is written.
std::string gcm(bool decrypt, const std::string& key, const unsigned char* nonce, const char* input, std::size_t size,
                unsigned char* tag) {
    CipherContext cipher(EVP_CIPHER_CTX_new());
    std::string out(size, '\0');
    int length = 0, last = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    // Set up in two steps: the cipher is chosen first, then the nonce length, and only then are
    // key and nonce loaded, since the length has to be known when the nonce is read.
    const bool set = cipher &&
                     EVP_CipherInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, decrypt ? 0 : 1) &&
                     EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) &&
                     EVP_CipherInit_ex(cipher.get(), nullptr, nullptr, k, nonce, decrypt ? 0 : 1);
    if (!set) throw SecretProtectionError("the cipher cannot be set up");
    if (decrypt) {
        // The expected tag must be set before the final call, which does the comparison. On a
        // mismatch the function throws, so the plain text already in `out` is not handed to the
        // caller. When encrypting, the tag exists only after the final call and is fetched last.
        if (!EVP_CipherUpdate(cipher.get(), o, &length, in, int(size)) ||
            !EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag) ||
            EVP_CipherFinal_ex(cipher.get(), o + length, &last) != 1)
            throw SecretProtectionError("the protected secret does not match this user's key");
    } else if (!EVP_CipherUpdate(cipher.get(), o, &length, in, int(size)) ||
               !EVP_CipherFinal_ex(cipher.get(), o + length, &last) ||
               !EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize), tag)) {
        throw SecretProtectionError("the secret cannot be encrypted");
    }
    return out;
}

}  // namespace

// Returns the cached key if there is one, so the keyring is asked at most until the first success.
// The session lasts for this call only and is closed on return or on an exception.
std::string SecretServiceProtector::key(bool create) {
    if (m_key) return *m_key;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const SecretServiceSession session(bus);

    // Searched without unlocking: a locked keyring must fail here, not wait for a prompt.
    const QDBusMessage found = callService(bus, "SearchItems", {QVariant::fromValue(attributes())});
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().size() != 2) fail("search failed", found);
    // The reply holds two lists, unlocked items and then locked ones; only the first is read.
    const auto unlocked = qdbus_cast<Paths>(found.arguments().at(0));
    if (!unlocked.isEmpty()) {
        const QDBusReply<QMap<QDBusObjectPath, SecretServiceSecret>> secrets =
            callService(bus, "GetSecrets", {QVariant::fromValue(unlocked), QVariant::fromValue(session.path())});
        if (!secrets.isValid()) fail("the protection key cannot be read: " + secrets.error().message().toStdString());
        for (const QDBusObjectPath& item : unlocked) {
            const auto secret = secrets.value().constFind(item);
            // An item that has vanished since the search, or whose value is not 32 bytes long, is
            // passed over, and the next one is tried.
            if (secret == secrets.value().constEnd()) continue;
            std::string value = session.open(*secret);
            if (value.size() != kKeySize) continue;
            m_key = std::move(value);
            return *m_key;
        }
    }
    // unprotect() stops here: a newly made key could not open anything encrypted earlier.
    if (!create) throw SecretProtectionError("Secret Service: no protection key in the keyring");

    // A locked default keyring is never unlocked from here (that would wait for a prompt).
    // Without one yet, the service creates it on the first store.
    const QDBusObjectPath collection = defaultCollection(bus);
    if (locked(bus, collection)) throw SecretProtectionError("Secret Service: the keyring is locked");
    std::string fresh = randomBytes(kKeySize);
    const QVariantMap properties{{"org.freedesktop.Secret.Item.Label", QString("orvane: protection key")},
                                 {"org.freedesktop.Secret.Item.Attributes", QVariant::fromValue(attributes())}};
    // The final `true` asks the service to replace an item with the same attributes instead of
    // adding a second one.
    const QDBusMessage stored =
        call(bus, collection.path(), "org.freedesktop.Secret.Collection", "CreateItem",
             {properties, QVariant::fromValue(session.seal(fresh, "application/octet-stream")), true});
    if (stored.type() != QDBusMessage::ReplyMessage || stored.arguments().size() != 2)
        fail("cannot store the protection key", stored);
    // The returned path is not needed, but the call is: it throws when the user dismisses the
    // prompt. The key is cached only afterwards, so nothing gets encrypted under a key that the
    // keyring did not take.
    afterPrompt(bus, stored.arguments().at(0).value<QDBusObjectPath>(),
                stored.arguments().at(1).value<QDBusObjectPath>());
    m_key = std::move(fresh);
    return *m_key;
}

// The result is 32 bytes longer than the secret: 4 of magic, 12 of nonce and 16 of tag. A 5-byte
// secret gives 37 bytes, with the cipher text at offset 16 and the tag at offset 21.
std::string SecretServiceProtector::protect(const std::string& secret) {
    const auto k = key(true);
    // A fresh nonce for each call, because GCM loses its protection when a nonce is used twice
    // with the same key.
    const std::string nonce = randomBytes(kNonceSize);
    unsigned char tag[kTagSize];
    const std::string body =
        gcm(false, k, reinterpret_cast<const unsigned char*>(nonce.data()), secret.data(), secret.size(), tag);
    std::string out(kMagic, kMagicSize);
    out += nonce;
    out += body;
    out.append(reinterpret_cast<const char*>(tag), kTagSize);
    return out;
}

std::string SecretServiceProtector::unprotect(const std::string& protectedBytes) {
    // Anything under 32 bytes is refused first, which keeps the subtraction for bodySize from
    // wrapping around; exactly 32 bytes stands for an empty secret. Malformed input fails before
    // the keyring is contacted.
    if (protectedBytes.size() < kMagicSize + kNonceSize + kTagSize ||
        protectedBytes.compare(0, kMagicSize, kMagic) != 0)
        throw SecretProtectionError("not a protected secret");
    const auto k = key(false);
    const auto* nonce = reinterpret_cast<const unsigned char*>(protectedBytes.data() + kMagicSize);
    const auto bodySize = protectedBytes.size() - kMagicSize - kNonceSize - kTagSize;
    const char* body = protectedBytes.data() + kMagicSize + kNonceSize;
    unsigned char tag[kTagSize];
    // Copied because gcm() takes a writable tag pointer, while the input is const.
    std::memcpy(tag, body + bodySize, kTagSize);
    return gcm(true, k, nonce, body, bodySize, tag);
}

std::unique_ptr<SecretProtector> makeSecretProtector() { return std::make_unique<SecretServiceProtector>(); }

}  // namespace orvane
