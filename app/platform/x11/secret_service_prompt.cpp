/*
 * Turns the asynchronous prompt of the Secret Service into a blocking call. run() subscribes to
 * the Completed signal, asks for the prompt and sits in a nested event loop until completed()
 * stores the outcome and quits that loop.
 */
#include "platform/x11/secret_service_prompt.h"

#include <QDBusMessage>

#include "platform/secret_protector.h"
#include "platform/x11/secret_service_session.h"

namespace orvane {

namespace {
constexpr const char* kInterface = "org.freedesktop.Secret.Prompt";
}

SecretServicePrompt::SecretServicePrompt(QDBusConnection bus, QString path)
    : m_bus(std::move(bus)), m_path(std::move(path)) {}

QDBusVariant SecretServicePrompt::run() {
    // Subscribed before the prompt is requested, so a quick answer cannot slip by.
    if (!m_bus.connect(SecretServiceSession::service, m_path, kInterface, "Completed", this,
                       SLOT(completed(bool, QDBusVariant))))
        throw SecretProtectionError("Secret Service: the prompt cannot be followed");
    QDBusMessage message = QDBusMessage::createMethodCall(SecretServiceSession::service, m_path, kInterface, "Prompt");
    message.setArguments({QString()});
    const QDBusMessage reply = m_bus.call(message);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_bus.disconnect(SecretServiceSession::service, m_path, kInterface, "Completed", this,
                         SLOT(completed(bool, QDBusVariant)));
        throw SecretProtectionError("Secret Service: the prompt failed: " + reply.errorMessage().toStdString());
    }
    // Other events of this thread are still handled while the user decides, so callers can be
    // re-entered here.
    m_loop.exec();
    m_bus.disconnect(SecretServiceSession::service, m_path, kInterface, "Completed", this,
                     SLOT(completed(bool, QDBusVariant)));
    // The flag starts as true, so a loop left without a Completed signal counts as a dismissal.
    if (m_dismissed) throw SecretProtectionError("Secret Service: the prompt was dismissed");
    return m_result;
}

void SecretServicePrompt::completed(bool dismissed, const QDBusVariant& result) {
    m_dismissed = dismissed;
    m_result = result;
    m_loop.quit();
}

}  // namespace orvane
