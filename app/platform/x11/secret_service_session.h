#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMetaType>
#include <QString>
#include <string>

class QDBusArgument;

namespace orvane {

// A secret as the Secret Service carries it over D-Bus: (oayays).
struct SecretServiceSecret {
    QDBusObjectPath session;
    QByteArray parameters;  // the IV of an encrypted session
    QByteArray value;
    QString contentType;
};
QDBusArgument& operator<<(QDBusArgument& out, const SecretServiceSecret& secret);
const QDBusArgument& operator>>(const QDBusArgument& in, SecretServiceSecret& secret);

// One session with the Secret Service on the session bus, closed when destroyed. Secrets
// travel encrypted (Diffie-Hellman on the 1024-bit IKE group, HKDF-SHA256, AES-128-CBC), or
// in the clear with a service that offers no encryption, as libsecret does. Fails with
// SecretProtectionError.
class SecretServiceSession {
public:
    explicit SecretServiceSession(QDBusConnection bus);
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    const QDBusObjectPath& path() const { return m_path; }
    std::string open(const SecretServiceSecret& secret) const;
    SecretServiceSecret seal(const std::string& value, const QString& contentType) const;

    static constexpr const char* service = "org.freedesktop.secrets";

private:
    bool openEncrypted();
    QDBusConnection m_bus;
    QDBusObjectPath m_path;
    std::string m_key;  // AES-128 key of the session; empty when the secrets travel in the clear
};

}  // namespace orvane

Q_DECLARE_METATYPE(orvane::SecretServiceSecret)
