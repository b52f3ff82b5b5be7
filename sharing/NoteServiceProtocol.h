#pragma once
// The note service's remote API (version 1.16) as bytes: the calls the application makes, in
// the binary RPC protocol (the Thrift library writes and reads it), and their answers read back
// into plain values. Answers are read with bounds (depth, container sizes, string lengths, the
// count of values): a malformed or hostile one is an error, never a crash or a long stall.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct NoteServiceNotebook {
    QString guid;
    QString name;
    bool isDefault = false;
};

struct NoteServiceAuthResult {
    QString authenticationToken;
    QString shardId;
};

struct NoteServiceNote {
    QString notebookGuid;
    QString title;
    QString content;
    qint64 created = 0; // milliseconds since 1970
    QByteArray resourceBody;
    QString resourceMime;
    std::optional<QStringList> tagNames;
};

class NoteServiceProtocol {
public:
    static constexpr qint16 kVersionMajor = 1;
    static constexpr qint16 kVersionMinor = 16;

    static QByteArray checkVersionCall(const QString& clientName, qint16 major, qint16 minor);
    static QByteArray authenticateCall(
        const QString& username, const QString& password, const QString& consumerKey, const QString& consumerSecret);
    static QByteArray listNotebooksCall(const QString& token);
    static QByteArray createNotebookCall(const QString& token, const QString& name);
    static QByteArray createNoteCall(const QString& token, const NoteServiceNote& note);

    // A reply to `call`: its result field (0) as read by readStruct's rules, or an error in
    // words (the service's exception, a protocol error, a malformed or foreign answer).
    struct Reply {
        QVariant result;
        QString error;
        // The service refused the user name and password, or the token: the user must sign in again.
        bool signInRefused = false;
        bool ok() const { return error.isEmpty(); }
    };
    static Reply readReply(const QByteArray& bytes, const QString& call);

    static std::optional<bool> readBool(const Reply& reply);
    static std::optional<NoteServiceAuthResult> readAuthResult(const Reply& reply);
    static std::optional<QList<NoteServiceNotebook>> readNotebooks(const Reply& reply);
    static std::optional<NoteServiceNotebook> readNotebook(const QVariant& value);

    // A whole message read generically (for the tests' server): name, type, sequence id and
    // its struct as a map from field id ("1", "2", ...) to value: strings and binaries as
    // QByteArray, integers as qint64, bools, structs as QVariantMap, lists and sets as QVariantList.
    struct Message {
        QString name;
        int type = 0; // 1 call, 2 reply, 3 exception
        int sequenceId = 0;
        QVariantMap fields;
    };
    static std::optional<Message> readMessage(const QByteArray& bytes, QString* error = nullptr);

    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxContainer = 100000;
    // Values of every kind in one answer: a full list of an account's notebooks holds a few
    // thousand; past this an answer is refused before it costs much memory or time.
    static constexpr qint64 kMaxValues = 100000;
    // The service's error codes for refused credentials and an expired token.
    static constexpr qint64 kInvalidAuth = 8;
    static constexpr qint64 kAuthExpired = 9;
};
