/*
 * Builds a window for a signed-in user against a running LocalCloud: a new account there, a local
 * Account signed in to it, a Backend on top and a shown Navigator with an empty root page. The
 * LocalCloud must be started first, since its environment variables lead the client to it.
 */
#include "support/signed_in_window.h"

#include <QWidget>
#include <filesystem>

#include "cloud/environment.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

namespace orvane::test {

SignedInWindow::SignedInWindow(LocalCloud& cloud, const std::string& name, int width) {
    static int accounts = 0;
    m_email = name + std::to_string(++accounts) + "@example.com";
    m_uid = cloud.createUser(m_email, "secret1");
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    m_account =
        std::make_unique<Account>(Environment::named("local"), std::filesystem::path(m_data.path().toStdString()),
                                  std::make_shared<FakeSecretProtector>());
    await(m_account->signIn(m_email, "secret1"));
    m_backend = std::make_unique<Backend>(*m_account);
    m_navigator = std::make_unique<Navigator>();
    m_navigator->setAnimated(false);
    m_navigator->resize(width, 700);
    m_navigator->setRoot(new QWidget);
    m_navigator->show();
}

// The window first: its pages hold the backend.
SignedInWindow::~SignedInWindow() {
    m_navigator.reset();
    // Built on a reference to the account, so it goes before it.
    m_backend.reset();
    m_account.reset();
}

}  // namespace orvane::test
