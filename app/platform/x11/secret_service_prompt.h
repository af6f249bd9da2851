#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QEventLoop>
#include <QObject>
#include <QString>

namespace orvane {

// A prompt of the Secret Service (the keyring asking the user, e.g. for the password of a new
// keyring), shown and waited for as libsecret's synchronous calls do.
class SecretServicePrompt : public QObject {
    Q_OBJECT
public:
    SecretServicePrompt(QDBusConnection bus, QString path);

    // Shows the prompt and waits for its end: its result, or SecretProtectionError when the
    // user dismissed it or the service refused it.
    QDBusVariant run();

private slots:
    void completed(bool dismissed, const QDBusVariant& result);

private:
    QDBusConnection m_bus;
    QString m_path;
    QEventLoop m_loop;
    bool m_dismissed = true;
    QDBusVariant m_result;
};

}  // namespace orvane
