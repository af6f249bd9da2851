#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "http_exchange.h"

namespace orvane::localcloud {

struct User {
    std::string uid;
    std::string email;
    std::string passwordHash;
    bool disabled = false;
    long long setupAt = 0;  // epoch ms when the backend sets the new account up (0: done)
};

// A signed upload address: whoever holds its token may PUT one object once.
struct UploadTicket {
    std::string bucket;
    std::string object;
    std::string recordingDocument;  // set `fileName` on this document when the upload lands
    std::string fileName;
};

// Everything the stand-in keeps: accounts and tokens, Firestore documents, Storage
// objects, upload tickets, the version manifest. Persisted in its folder (state.json and
// objects/), so accounts and recordings survive a restart.
class CloudState {
public:
    explicit CloudState(QString folder);

    // --- accounts and tokens
    User* userByEmail(const std::string& email);
    User* userByUid(const std::string& uid);
    User& addUser(const std::string& email, const std::string& password, std::string uid = {});
    bool checkPassword(const User& user, const std::string& password) const;
    std::string issueRefreshToken(const std::string& uid);
    std::optional<std::string> uidForRefreshToken(const std::string& token) const;
    void replaceRefreshToken(const std::string& oldToken, const std::string& newToken);
    std::string issueIdToken(const std::string& uid, long long seconds);
    // The user of a valid (unexpired) ID token.
    std::optional<std::string> uidForIdToken(const std::string& token) const;
    // Tokens of the speech service (kept across restarts, as the real service's are):
    // desktopSession hands them out, the live endpoint accepts each one until it expires, and
    // tests may take one directly through POST /__control/speech/token ({"seconds": N}).
    std::string issueSpeechToken(long long seconds);
    bool speechTokenValid(const std::string& token) const;

    // --- documents, by full resource name ("projects/P/databases/(default)/documents/...")
    const Json* document(const std::string& name) const;
    // Replaces or creates; returns the stored document ({name, fields, createTime, updateTime}).
    const Json& putDocument(const std::string& name, const Json& fields);
    bool removeDocument(const std::string& name);
    // Documents directly in the collection `collectionId` of `parent`.
    std::vector<const Json*> collection(const std::string& parent, const std::string& collectionId) const;

    // --- objects
    bool hasObject(const std::string& bucket, const std::string& name) const;
    std::optional<std::string> readObject(const std::string& bucket, const std::string& name) const;
    Json objectMetadata(const std::string& bucket, const std::string& name) const;
    void putObject(const std::string& bucket, const std::string& name, const std::string& bytes,
                   const std::string& contentType);
    bool removeObject(const std::string& bucket, const std::string& name);

    // --- signed uploads
    std::string issueUpload(const UploadTicket& ticket);
    std::optional<UploadTicket> takeUpload(const std::string& token);

    // --- the version manifest: answered as is (status and body)
    int manifestStatus = 200;
    std::string manifestBody;
    void setManifest(int status, std::string body);

    // Persists a change made through a User pointer.
    void changed();

    static std::string randomToken(int bytes = 24);
    static std::string timestamp();  // RFC 3339, UTC

private:
    void load();
    void save() const;
    QString objectFile(const std::string& bucket, const std::string& name) const;

    QString m_folder;
    std::map<std::string, User> m_users;                                  // by uid
    std::map<std::string, std::string> m_refreshTokens;                   // token -> uid
    std::map<std::string, std::pair<std::string, long long>> m_idTokens;  // token -> uid, expiry (epoch s)
    std::map<std::string, long long> m_speechTokens;                      // token -> expiry (epoch s)
    std::map<std::string, Json> m_documents;                              // name -> document
    std::map<std::string, Json> m_objects;                                // bucket/name -> metadata
    std::map<std::string, UploadTicket> m_uploads;
};

}  // namespace orvane::localcloud
