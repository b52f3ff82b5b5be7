/*
 * Reads one line from the input and checks its length and bytes. An empty line removes the token
 * from the credential store; otherwise the store's key file is made ready and the token is
 * written. Each outcome gives the exit status and a sentence in `report`.
 */
#include "app/MicroblogTokenIntake.h"

#include "core/store/CredentialStore.h"
#include "core/store/StorePassphrase.h"
#include "core/store/StoreStack.h"
#include "platform/services/Paths.h"
#include "sharing/MicroblogClient.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace {
bool isPlainToken(const QByteArray& token)
{
    for (char c : token) {
        // A byte of 0x80 or above falls outside the range whether char is signed or unsigned, so
        // any byte that is not ASCII is refused.
        if (c < 0x21 || c > 0x7e)
            return false;
    }
    return true;
}
} // namespace

// A new data root gets its key file now, as its first start would make it; a data root whose
// store or credentials exist keeps the rule of the store: a lost key file is never replaced.
bool MicroblogTokenIntake::preparePassphrase(QString* problem)
{
    // The data root counts as holding secrets when either the store file or the credential file
    // exists; StorePassphrase::prepare receives this.
    const bool holdsSecrets = QFileInfo::exists(QDir(Paths::documentsDirectory()).filePath(StoreStack::kStoreFileName))
        || QFileInfo::exists(CredentialStore::shared().filePath());
    if (StorePassphrase::prepare(holdsSecrets) == StorePassphrase::Status::Ready)
        return true;
    *problem = QStringLiteral("the store's key file %1 is missing or damaged").arg(StorePassphrase::filePath());
    return false;
}

int MicroblogTokenIntake::run(QIODevice& input, QString* report)
{
    QByteArray line = input.readLine(kMaxTokenBytes + 2);
    // Example: 4096 bytes followed by a newline make 4097 bytes ending in '\n' and pass; 4097
    // bytes with no newline at the end are refused.
    if (line.size() > kMaxTokenBytes + 1 || (line.size() == kMaxTokenBytes + 1 && !line.endsWith('\n'))) {
        *report = QStringLiteral("the token is longer than %1 bytes; nothing was stored").arg(kMaxTokenBytes);
        return 1;
    }
    // Trimming removes the newline and any blanks around the token, so " abc \n" becomes "abc".
    line = line.trimmed();
    if (!isPlainToken(line)) {
        *report = QStringLiteral("a token is printable ASCII without blanks; nothing was stored");
        return 1;
    }
    const QString key = QString::fromLatin1(MicroblogClient::kAccessTokenKey);
    CredentialStore& store = CredentialStore::shared();
    // Removing a token needs no key file, so the passphrase is prepared only when a token is being
    // stored.
    if (line.isEmpty()) {
        if (!store.remove(key)) {
            *report = QStringLiteral("the credential store %1 could not be written").arg(store.filePath());
            return 1;
        }
        *report = QStringLiteral("the microblog access token was removed");
        return 0;
    }
    QString problem;
    if (!preparePassphrase(&problem)) {
        *report = QStringLiteral("the token was not stored: %1").arg(problem);
        return 1;
    }
    if (!store.setValue(key, QString::fromLatin1(line))) {
        *report = QStringLiteral("the token could not be written to %1").arg(store.filePath());
        return 1;
    }
    *report = QStringLiteral("the microblog access token is kept in %1").arg(store.filePath());
    return 0;
}
