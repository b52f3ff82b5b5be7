/*
 * Answers Thrift binary-protocol calls from in-memory accounts, notebooks and notes. handle()
 * reads each call, records its name and answers either the user store's calls, the version check
 * and sign-in, or, for a token issued by that sign-in, the note store's calls that list and create
 * notebooks and create notes. Public switches force a fixed answer, a refused token, a failed
 * version check or a failed listing, creation or note. Every answer is built by message(), which
 * wraps a body writer in a reply; fullNotebookList() and tinyValueList() build large listNotebooks
 * replies on their own.
 */
#include "support/FakeNoteService.h"

#include "sharing/NoteServiceProtocol.h"

#include <functional>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace {
namespace T = apache::thrift::protocol;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TMemoryBuffer;

QString text(const QVariant& v)
{
    // The protocol reader gives strings as byte arrays, read here as UTF-8.
    return QString::fromUtf8(v.toByteArray());
}

template <class Body>
QByteArray message(const QString& name, Body body)
{
    // The buffer is shared with the protocol object, which holds it while writing.
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol out(buffer);
    // A reply with sequence id 0; the result struct's field 0 carries a success value and field 1
    // the declared exception, as the callers write them.
    out.writeMessageBegin(name.toStdString(), T::T_REPLY, 0);
    out.writeStructBegin("result");
    body(out);
    out.writeFieldStop();
    out.writeStructEnd();
    out.writeMessageEnd();
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

void writeNotebook(TBinaryProtocol& out, const FakeNoteService::Notebook& notebook)
{
    out.writeStructBegin("Notebook");
    // Field ids, not names, are what the binary protocol sends; the names passed here and
    // elsewhere are not written.
    out.writeFieldBegin("guid", T::T_STRING, 1);
    out.writeString(notebook.guid.toStdString());
    out.writeFieldEnd();
    out.writeFieldBegin("name", T::T_STRING, 2);
    out.writeString(notebook.name.toStdString());
    out.writeFieldEnd();
    out.writeFieldBegin("defaultNotebook", T::T_BOOL, 6);
    out.writeBool(notebook.isDefault);
    out.writeFieldEnd();
    out.writeFieldStop();
    out.writeStructEnd();
}

// Writes one field header with its id and type, the value from `value`, then the field's end.
void field(TBinaryProtocol& out, T::TType type, int16_t id, const std::function<void()>& value)
{
    out.writeFieldBegin("", type, id);
    value();
    out.writeFieldEnd();
}

void stringField(TBinaryProtocol& out, int16_t id, const std::string& value)
{
    field(out, T::T_STRING, id, [&] { out.writeString(value); });
}

void boolFields(TBinaryProtocol& out, int16_t first, int count)
{
    // Writes ids first to first + count - 1, true for even ids: with (1, 22) id 1 is false, id 2
    // true, up to id 22.
    for (int16_t id = first; id < first + count; ++id)
        field(out, T::T_BOOL, id, [&] { out.writeBool(id % 2 == 0); });
}

void struct_(TBinaryProtocol& out, const std::function<void()>& fields)
{
    out.writeStructBegin("");
    fields();
    out.writeFieldStop();
    out.writeStructEnd();
}

// A notebook as the service describes one in full.
void writeFullNotebook(TBinaryProtocol& out, int n)
{
    struct_(out, [&] {
        // Each guid ends in 100000000000 + n, so n = 7 gives an ending of "100000000007".
        stringField(out, 1, "0b5c8e42-7d1f-4a36-9c0e-" + std::to_string(100000000000 + n));
        stringField(out, 2, "Notebook " + std::to_string(n));
        field(out, T::T_I32, 5, [&] { out.writeI32(1000 + n); });
        // Only notebook 0 is marked as the default.
        field(out, T::T_BOOL, 6, [&] { out.writeBool(n == 0); });
        field(out, T::T_I64, 7, [&] { out.writeI64(1300000000000); });
        field(out, T::T_I64, 8, [&] { out.writeI64(1700000000000); });
        field(out, T::T_STRUCT, 10, [&] {
            struct_(out, [&] {
                stringField(out, 1, "notebook-" + std::to_string(n));
                field(out, T::T_I32, 2, [&] { out.writeI32(1); });
                field(out, T::T_BOOL, 3, [&] { out.writeBool(true); });
                stringField(out, 4, "Pages published from the tablet");
            });
        });
        field(out, T::T_BOOL, 11, [&] { out.writeBool(false); });
        // Ten notebooks share each stack name: 0 to 9 give "Stack 0", and 23 gives "Stack 2".
        stringField(out, 12, "Stack " + std::to_string(n / 10));
        field(out, T::T_LIST, 13, [&] {
            out.writeListBegin(T::T_I64, 3);
            // The list holds n*10, n*10+1 and n*10+2, so notebook 4 holds 40, 41 and 42.
            for (int i = 0; i < 3; ++i)
                out.writeI64(n * 10 + i);
            out.writeListEnd();
        });
        field(out, T::T_LIST, 14, [&] {
            out.writeListBegin(T::T_STRUCT, 3);
            for (int i = 0; i < 3; ++i) {
                struct_(out, [&] {
                    field(out, T::T_I64, 1, [&] { out.writeI64(n * 10 + i); });
                    field(out, T::T_I32, 2, [&] { out.writeI32(7); });
                    stringField(out, 3, "notebook-guid");
                    stringField(out, 4, "friend" + std::to_string(i) + "@mail.example");
                    field(out, T::T_BOOL, 5, [&] { out.writeBool(true); });
                    field(out, T::T_I64, 7, [&] { out.writeI64(1300000000000); });
                    field(out, T::T_I64, 8, [&] { out.writeI64(1700000000000); });
                    stringField(out, 9, "s1");
                    field(out, T::T_I32, 11, [&] { out.writeI32(2); });
                });
            }
            out.writeListEnd();
        });
        // A struct of 22 boolean fields, alternating false and true.
        field(out, T::T_STRUCT, 17, [&] { struct_(out, [&] { boolFields(out, 1, 22); }); });
    });
}
} // namespace

// A reply listing `count` notebooks each written with every field above, numbered 0 to count - 1.
QByteArray FakeNoteService::fullNotebookList(int count)
{
    return message("listNotebooks", [&](TBinaryProtocol& out) {
        out.writeFieldBegin("success", T::T_LIST, 0);
        out.writeListBegin(T::T_STRUCT, uint32_t(count));
        for (int n = 0; n < count; ++n)
            writeFullNotebook(out, n);
        out.writeListEnd();
        out.writeFieldEnd();
    });
}

QByteArray FakeNoteService::tinyValueList(qint64 bytes)
{
    constexpr uint32_t inner = 4000; // one byte each
    // Each inner list costs its 4000 bytes plus a five-byte header, an element type byte and a
    // four-byte size; 8010000 bytes give 2000 lists, and the reply is slightly larger for the
    // outer header and the message framing.
    const auto lists = uint32_t(bytes / (inner + 5));
    return message("listNotebooks", [&](TBinaryProtocol& out) {
        out.writeFieldBegin("success", T::T_LIST, 0);
        out.writeListBegin(T::T_LIST, lists);
        for (uint32_t i = 0; i < lists; ++i) {
            out.writeListBegin(T::T_BOOL, inner);
            for (uint32_t j = 0; j < inner; ++j)
                out.writeBool(true);
            out.writeListEnd();
        }
        out.writeListEnd();
        out.writeFieldEnd();
    });
}

namespace {
// A reply whose field 1 holds an exception struct with an error code (field 1) and the parameter
// it names (field 2).
QByteArray userException(const QString& name, int code, const QString& parameter)
{
    return message(name, [&](TBinaryProtocol& out) {
        out.writeFieldBegin("userException", T::T_STRUCT, 1);
        out.writeStructBegin("EDAMUserException");
        out.writeFieldBegin("errorCode", T::T_I32, 1);
        out.writeI32(code);
        out.writeFieldEnd();
        out.writeFieldBegin("parameter", T::T_STRING, 2);
        out.writeString(parameter.toStdString());
        out.writeFieldEnd();
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldEnd();
    });
}
} // namespace

FakeNoteService::FakeNoteService()
{
    m_server.setHandler([this](const FakeServiceServer::Request& request) { return handle(request); });
}

FakeServiceServer::Response FakeNoteService::handle(const FakeServiceServer::Request& request)
{
    FakeServiceServer::Response response;
    // Set before the body is read, so even a 400 or 404 answer carries the content type.
    response.headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/x-thrift"));
    const auto call = NoteServiceProtocol::readMessage(request.body);
    if (!call) {
        response.status = 400;
        return response;
    }
    // Recorded before `rawAnswer` is consulted, so calls answered with it are still listed.
    calls << call->name;
    // A non-empty `rawAnswer` is sent as the body of every readable call, whatever its name.
    if (!rawAnswer.isEmpty()) {
        response.body = rawAnswer;
        return response;
    }
    const QVariantMap& args = call->fields;
    const QString token = text(args.value("1"));
    const bool userStore = request.path == "/edam/user";
    // The token is field 1 of the call and must be "T-" plus a known account, as sign-in issues
    // it, sent to the "s1" note store path that sign-in reports as the shard.
    const bool signedIn = request.path == "/edam/note/s1" && token.startsWith("T-")
        && accounts.contains(token.mid(2)) && !refusesTokens;
    if (call->name == "checkVersion" && userStore) {
        // Records the client's name and version: arguments "App", 1 and 28 give "App 1.28".
        versionsAsked << text(args.value("1")) + ' ' + QString::number(args.value("2").toLongLong()) + '.'
                + QString::number(args.value("3").toLongLong());
        response.body = message(call->name, [&](TBinaryProtocol& out) {
            out.writeFieldBegin("success", T::T_BOOL, 0);
            out.writeBool(acceptsVersion);
            out.writeFieldEnd();
        });
    } else if (call->name == "authenticate" && userStore) {
        const QString user = text(args.value("1"));
        signIns << QStringList { user, text(args.value("2")), text(args.value("3")), text(args.value("4")) };
        // The contains() check is needed because value() gives an empty string for an unknown
        // name, which an empty password would otherwise match.
        if (!accounts.contains(user) || accounts.value(user) != text(args.value("2"))) {
            response.body = userException(call->name, 9, "password");
        } else {
            response.body = message(call->name, [&](TBinaryProtocol& out) {
                out.writeFieldBegin("success", T::T_STRUCT, 0);
                out.writeStructBegin("AuthenticationResult");
                out.writeFieldBegin("currentTime", T::T_I64, 1);
                out.writeI64(1000);
                out.writeFieldEnd();
                out.writeFieldBegin("authenticationToken", T::T_STRING, 2);
                out.writeString(("T-" + user).toStdString());
                out.writeFieldEnd();
                out.writeFieldBegin("user", T::T_STRUCT, 4);
                out.writeStructBegin("User");
                out.writeFieldBegin("username", T::T_STRING, 2);
                out.writeString(user.toStdString());
                out.writeFieldEnd();
                out.writeFieldBegin("shardId", T::T_STRING, 14);
                out.writeString(std::string("s1"));
                out.writeFieldEnd();
                out.writeFieldStop();
                out.writeStructEnd();
                out.writeFieldEnd();
                out.writeFieldStop();
                out.writeStructEnd();
                out.writeFieldEnd();
            });
        }
    } else if (!signedIn) {
        // Reached by any other call without a valid token, including calls to the user store
        // besides these two.
        response.body = userException(call->name, 9, "authenticationToken");
    } else if (call->name == "listNotebooks") {
        response.body = failListing ? userException(call->name, 1, "listing")
                                    : message(call->name, [&](TBinaryProtocol& out) {
                                          out.writeFieldBegin("success", T::T_LIST, 0);
                                          out.writeListBegin(T::T_STRUCT, uint32_t(notebooks.size()));
                                          for (const Notebook& notebook : notebooks)
                                              writeNotebook(out, notebook);
                                          out.writeListEnd();
                                          out.writeFieldEnd();
                                      });
    } else if (call->name == "createNotebook") {
        // Built with the next number before the failure check but stored only on success, so with
        // two notebooks a failed creation leaves the next one named "nb-3"; the name is field 2 of
        // the notebook struct in argument 2.
        const Notebook made { QStringLiteral("nb-%1").arg(notebooks.size() + 1),
            text(args.value("2").toMap().value("2")), false };
        if (failCreatingNotebook) {
            response.body = userException(call->name, 10, "Notebook.name");
        } else {
            notebooks << made;
            response.body = message(call->name, [&](TBinaryProtocol& out) {
                out.writeFieldBegin("success", T::T_STRUCT, 0);
                writeNotebook(out, made);
                out.writeFieldEnd();
            });
        }
    } else if (call->name == "createNote") {
        const QVariantMap fields = args.value("2").toMap();
        Note note;
        note.fields = fields;
        note.title = text(fields.value("2"));
        note.content = text(fields.value("3"));
        note.created = fields.value("6").toLongLong();
        note.notebookGuid = text(fields.value("11"));
        const QVariantList resources = fields.value("13").toList();
        note.resourceCount = int(resources.size());
        // Only the first resource is read; with none, the empty map leaves the hash, body and mime
        // empty and the size 0.
        const QVariantMap resource = resources.value(0).toMap();
        const QVariantMap data = resource.value("3").toMap();
        note.bodyHash = data.value("1").toByteArray();
        note.size = data.value("2").toLongLong();
        note.body = data.value("3").toByteArray();
        note.mime = text(resource.value("4"));
        // Tags are set only when field 15 is present, so an absent list stays apart from an empty
        // one.
        if (fields.contains("15")) {
            QStringList tags;
            for (const QVariant& tag : fields.value("15").toList())
                tags << text(tag);
            note.tagNames = tags;
        }
        const int number = int(notes.size()) + 1;
        // A failed note is not stored, so the next call gets the same number and fails again: with
        // `failNoteNumber` 2 every second note fails until the switch changes.
        if (failNoteNumber == number) {
            response.body = userException(call->name, 5, "Note.title");
        } else {
            notes << note;
            response.body = message(call->name, [&](TBinaryProtocol& out) {
                out.writeFieldBegin("success", T::T_STRUCT, 0);
                out.writeStructBegin("Note");
                out.writeFieldBegin("guid", T::T_STRING, 1);
                out.writeString(QStringLiteral("note-%1").arg(number).toStdString());
                out.writeFieldEnd();
                out.writeFieldStop();
                out.writeStructEnd();
                out.writeFieldEnd();
            });
        }
    } else {
        // Unknown calls from a signed-in client get 404 with an empty body.
        response.status = 404;
    }
    return response;
}
