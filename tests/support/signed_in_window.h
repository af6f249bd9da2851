// A fresh account on the stand-in, signed in, with its backend and an empty settings window to
// push pages on: where the tests and benchmarks of the settings window's pages start. The
// data folder is a temporary folder of its own, removed with the fixture.
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "panel/shell/navigator.h"

namespace orvane::test {

class LocalCloud;

class SignedInWindow {
public:
    // Creates "<name><n>@example.com" with the password "secret1" (n counts up, so that every
    // fixture of a run has its own account) and signs in.
    SignedInWindow(LocalCloud& cloud, const std::string& name, int width = 440);
    ~SignedInWindow();
    SignedInWindow(const SignedInWindow&) = delete;
    SignedInWindow& operator=(const SignedInWindow&) = delete;

    const std::string& email() const { return m_email; }
    const std::string& uid() const { return m_uid; }
    QString dataPath() const { return m_data.path(); }
    Account& account() { return *m_account; }
    Backend& backend() { return *m_backend; }
    Navigator& navigator() { return *m_navigator; }

private:
    QTemporaryDir m_data;
    std::string m_email;
    std::string m_uid;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Navigator> m_navigator;
};

}  // namespace orvane::test
