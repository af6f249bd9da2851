/*
 * Opens a session with the Secret Service and converts secrets to and from the form they have on
 * the bus. The constructor first tries a Diffie-Hellman exchange, which yields an AES-128 key, and
 * falls back to a plain session if the service does not support that. An empty m_key is the mark
 * of a plain session, and open() and seal() choose their path by it. The session is closed by the
 * destructor, so secrets have to be exchanged while the object lives.
 */
#include "platform/x11/secret_service_session.h"

#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMap>

#include "platform/secret_protector.h"
#include "platform/x11/openssl_handles.h"

namespace orvane {

// The fields are written in the order of the Secret Service's own structure: session, parameters,
// value, content type. The reading operator has to keep the same order, as D-Bus structures carry
// no field names.
QDBusArgument& operator<<(QDBusArgument& out, const SecretServiceSecret& secret) {
    out.beginStructure();
    out << secret.session << secret.parameters << secret.value << secret.contentType;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SecretServiceSecret& secret) {
    in.beginStructure();
    in >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    in.endStructure();
    return in;
}

namespace {

// The length of the 1024-bit prime, to which the shared secret is padded before the key is
// derived.
constexpr int kPrimeBytes = 128;
constexpr int kKeyBytes = 16;
constexpr int kIvBytes = 16;

[[noreturn]] void fail(const std::string& what) { throw SecretProtectionError("Secret Service: " + what); }

QDBusMessage call(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(SecretServiceSession::service, "/org/freedesktop/secrets",
                                                          "org.freedesktop.Secret.Service", method);
    message.setArguments(arguments);
    return bus.call(message);
}

Bignum bignum(const QByteArray& bytes) {
    // With nullptr as target, BN_bin2bn allocates the number, and the returned handle owns it.
    Bignum n(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), nullptr));
    if (!n) fail("out of memory");
    return n;
}

QByteArray bytesOf(const BIGNUM* n, int size) {
    QByteArray bytes(size, '\0');
    // Pads with zeros on the left up to `size` and fails if the number needs more bytes than that.
    if (BN_bn2binpad(n, reinterpret_cast<unsigned char*>(bytes.data()), size) != size) fail("a key does not fit");
    return bytes;
}

// The 16-byte AES key both sides derive from the shared Diffie-Hellman secret.
std::string derivedKey(const QByteArray& shared) {
    // HKDF with SHA-256, with neither salt nor info set. The service derives its key on its own,
    // so any change here gives two different keys and secrets that cannot be read.
    KeyContext context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    std::string key(kKeyBytes, '\0');
    std::size_t length = key.size();
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(context.get(), reinterpret_cast<const unsigned char*>(shared.constData()),
                                   int(shared.size())) <= 0 ||
        EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char*>(key.data()), &length) <= 0 ||
        length != key.size())
        fail("the session key cannot be derived");
    return key;
}

}  // namespace

SecretServiceSession::SecretServiceSession(QDBusConnection bus) : m_bus(std::move(bus)) {
    // Done once per process and before the first call, because QtDBus can neither send nor read
    // these types until they are registered.
    static const bool registered = [] {
        qDBusRegisterMetaType<SecretServiceSecret>();
        qDBusRegisterMetaType<QMap<QDBusObjectPath, SecretServiceSecret>>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        return true;
    }();
    (void)registered;
    if (!m_bus.isConnected()) fail("no session bus");
    if (openEncrypted()) return;
    const QDBusMessage reply =
        call(m_bus, "OpenSession", {QString("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        fail("no keyring service: " + reply.errorMessage().toStdString());
    m_path = reply.arguments().at(1).value<QDBusObjectPath>();
}

bool SecretServiceSession::openEncrypted() {
    BignumContext context(BN_CTX_new());
    Bignum prime(BN_get_rfc2409_prime_1024(nullptr)), generator(BN_new()), mine(BN_new()), ours(BN_new());
    // The private number `mine` stays here; what is sent is 2 to the power of `mine`, modulo the
    // prime.
    if (!context || !prime || !generator || !mine || !ours || !BN_set_word(generator.get(), 2) ||
        !BN_priv_rand_range(mine.get(), prime.get()) ||
        !BN_mod_exp(ours.get(), generator.get(), mine.get(), prime.get(), context.get()))
        fail("the session keys cannot be made");
    const QDBusMessage reply = call(m_bus, "OpenSession",
                                    {QString("dh-ietf1024-sha256-aes128-cbc-pkcs7"),
                                     QVariant::fromValue(QDBusVariant(bytesOf(ours.get(), BN_num_bytes(ours.get()))))});
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A service without encryption answers NotSupported: the secrets then travel in the clear.
        if (reply.errorName() == "org.freedesktop.DBus.Error.NotSupported") return false;
        fail("no keyring service: " + reply.errorMessage().toStdString());
    }
    if (reply.arguments().size() != 2) fail("an unexpected answer to OpenSession");
    const QByteArray theirs = reply.arguments().at(0).value<QDBusVariant>().variant().toByteArray();
    m_path = reply.arguments().at(1).value<QDBusObjectPath>();
    Bignum peer = bignum(theirs), shared(BN_new());
    // Both sides reach the same number, since raising the peer's public value to our private one
    // equals the reverse.
    if (!shared || !BN_mod_exp(shared.get(), peer.get(), mine.get(), prime.get(), context.get()))
        fail("the session key cannot be agreed");
    // The padding matters: a shared number that happens to fit in 127 bytes gets a zero byte in
    // front, and without it HKDF would produce another key than over the full 128 bytes.
    m_key = derivedKey(bytesOf(shared.get(), kPrimeBytes));
    return true;
}

SecretServiceSession::~SecretServiceSession() {
    if (m_path.path().isEmpty()) return;
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, m_path.path(), "org.freedesktop.Secret.Session", "Close");
    m_bus.call(message);
    // OPENSSL_cleanse is used because a plain memset just before the string is destroyed could be
    // optimised away. In a plain session the key is empty and this does nothing.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

// In an encrypted session the parameters field carries the 16-byte IV, and a secret with any other
// length there is refused.
std::string SecretServiceSession::open(const SecretServiceSecret& secret) const {
    if (m_key.empty()) return secret.value.toStdString();
    if (secret.parameters.size() != kIvBytes) fail("a secret without its IV");
    CipherContext cipher(EVP_CIPHER_CTX_new());
    // One block of slack, since EVP_DecryptUpdate may need up to a block more than its input; the
    // real length is set at the end. For 48 bytes of cipher text the buffer is 64 and a 32-byte
    // key remains.
    std::string out(std::size_t(secret.value.size()) + kIvBytes, '\0');
    int length = 0, last = 0;
    if (!cipher ||
        !EVP_DecryptInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr,
                            reinterpret_cast<const unsigned char*>(m_key.data()),
                            reinterpret_cast<const unsigned char*>(secret.parameters.constData())) ||
        !EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                           reinterpret_cast<const unsigned char*>(secret.value.constData()),
                           int(secret.value.size())) ||
        !EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(out.data()) + length, &last))
        fail("a secret cannot be decrypted");
    out.resize(std::size_t(length + last));
    return out;
}

// The secret carries this session's path, which tells the service whose key to decrypt it with, so
// it is of no use in another session.
SecretServiceSecret SecretServiceSession::seal(const std::string& value, const QString& contentType) const {
    SecretServiceSecret secret{m_path, {}, {}, contentType};
    if (m_key.empty()) {
        secret.value = QByteArray(value.data(), qsizetype(value.size()));
        return secret;
    }
    secret.parameters = QByteArray(kIvBytes, '\0');
    // A new IV for each secret, so that sealing the same value twice does not give the same cipher
    // text.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(secret.parameters.data()), kIvBytes) != 1)
        fail("no random bytes for the IV");
    CipherContext cipher(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so one extra block is enough. A 32-byte key fills whole blocks
    // and still gets a full block of padding: 32 bytes from the update and 16 from the final call
    // make 48.
    secret.value = QByteArray(qsizetype(value.size()) + kIvBytes, '\0');
    int length = 0, last = 0;
    if (!cipher ||
        !EVP_EncryptInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr,
                            reinterpret_cast<const unsigned char*>(m_key.data()),
                            reinterpret_cast<const unsigned char*>(secret.parameters.constData())) ||
        !EVP_EncryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(secret.value.data()), &length,
                           reinterpret_cast<const unsigned char*>(value.data()), int(value.size())) ||
        !EVP_EncryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(secret.value.data()) + length, &last))
        fail("a secret cannot be encrypted");
    secret.value.resize(length + last);
    return secret;
}

}  // namespace orvane
