#pragma once
// The note service's user store and note store on loopback, speaking its binary RPC protocol:
// accounts, notebooks and the notes made, with switches for the ways it can go wrong.
#include "support/FakeServiceServer.h"

#include <QStringList>
#include <QVariantMap>

class FakeNoteService {
public:
    struct Notebook {
        QString guid;
        QString name;
        bool isDefault = false;
    };
    struct Note {
        QString notebookGuid, title, content;
        qint64 created = 0;
        int resourceCount = 0;
        QByteArray body, bodyHash;
        qint64 size = 0;
        QString mime;
        std::optional<QStringList> tagNames;
        QVariantMap fields; // everything sent, by field id
    };

    FakeNoteService();

    // Replies to listNotebooks for `rawAnswer`: an account's notebooks with every field a real
    // answer carries (publishing, sharing, restrictions), and a hostile list of lists of tiny
    // values of about `bytes` bytes.
    static QByteArray fullNotebookList(int count);
    static QByteArray tinyValueList(qint64 bytes);

    QUrl address() const { return m_server.url(); }
    FakeServiceServer& server() { return m_server; }

    // What the service holds and how it behaves.
    bool acceptsVersion = true;
    QMap<QString, QString> accounts { { "ada", "s3cret pass" } };
    QList<Notebook> notebooks { { "nb-1", "Inbox", true }, { "nb-2", "Work", false } };
    QList<Note> notes;
    int failNoteNumber = 0; // the n-th createNote (from 1) fails with a user exception
    bool failListing = false;
    bool failCreatingNotebook = false;
    bool refusesTokens = false; // every note store call: the token has expired
    QByteArray rawAnswer; // when set, sent instead of any reply (malformed answers)

    QStringList calls; // names of the calls, in order
    QStringList versionsAsked; // "client 1.16"
    QList<QStringList> signIns; // user, password, key, secret

private:
    FakeServiceServer::Response handle(const FakeServiceServer::Request& request);

    FakeServiceServer m_server;
};
