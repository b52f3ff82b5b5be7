/*
 * Encodes the service's calls as binary-protocol messages and decodes its answers into QVariant
 * trees keyed by field id. Each call builder writes a T_CALL message through call(); readMessage
 * parses the bytes under string, container, depth and value-count limits. readReply checks the
 * name and type and separates the declared exceptions (fields 1 to 3) from the result (field 0),
 * and the read functions map the result's fields to plain structs, returning nothing when a
 * required field is absent. Protocol exceptions are caught in readMessage and turned into error
 * text.
 */
#include "sharing/NoteServiceProtocol.h"

#include <QCryptographicHash>
#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace {
using apache::thrift::TException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
namespace T = apache::thrift::protocol;

// Thrown by ValueReader past kMaxValues; readMessage catches it before the general TException so
// its message can name the limit.
struct TooManyValues : TException {
    TooManyValues()
        : TException("too many values")
    {
    }
};

std::string utf8(const QString& text)
{
    // toStdString yields UTF-8, the encoding the protocol's strings carry.
    return text.toStdString();
}

// One call: message header, the argument struct written by `args`, end.
template <class Args>
QByteArray call(const char* name, Args args)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol out(buffer);
    // Every call uses sequence id 0; readReply matches answers by name, not by id.
    out.writeMessageBegin(name, T::T_CALL, 0);
    out.writeStructBegin("args");
    args(out);
    out.writeFieldStop();
    out.writeStructEnd();
    out.writeMessageEnd();
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

void stringField(TBinaryProtocol& out, qint16 id, const QString& value)
{
    // The binary protocol writes only each field's type and id, so the empty names cost nothing on
    // the wire.
    out.writeFieldBegin("", T::T_STRING, id);
    out.writeString(utf8(value));
    out.writeFieldEnd();
}

void binaryField(TBinaryProtocol& out, qint16 id, const QByteArray& value)
{
    out.writeFieldBegin("", T::T_STRING, id);
    // writeBinary sends the bytes unchanged, where stringField first converts text to UTF-8.
    out.writeBinary(value.toStdString());
    out.writeFieldEnd();
}

// Reads values into plain Qt values, refusing an answer of more values than any real one holds:
// a hostile answer of tiny values would otherwise cost far more memory and time than its bytes.
class ValueReader {
public:
    explicit ValueReader(TBinaryProtocol& in)
        : m_in(in)
    {
    }

    // Fields are stored under their decimal id as a string ("1", "2", …); a repeated id keeps the
    // last value, since insert replaces.
    QVariantMap readStruct(int depth)
    {
        // Depth grows by one per nested struct or container level; beyond kMaxDepth the parse
        // stops with the protocol's depth-limit error.
        if (depth > NoteServiceProtocol::kMaxDepth)
            throw T::TProtocolException(T::TProtocolException::DEPTH_LIMIT);
        QVariantMap fields;
        std::string name;
        m_in.readStructBegin(name);
        for (;;) {
            TType type;
            int16_t id;
            m_in.readFieldBegin(name, type, id);
            if (type == T::T_STOP)
                break;
            fields.insert(QString::number(id), readValue(type, depth + 1));
            m_in.readFieldEnd();
        }
        m_in.readStructEnd();
        return fields;
    }

private:
    QVariantList readList(TType elementType, uint32_t size, int depth)
    {
        // A declared size over kMaxContainer is refused before any element is read.
        if (size > uint32_t(NoteServiceProtocol::kMaxContainer))
            throw T::TProtocolException(T::TProtocolException::SIZE_LIMIT);
        QVariantList list;
        for (uint32_t i = 0; i < size; ++i)
            list << readValue(elementType, depth + 1);
        return list;
    }

    QVariant readValue(TType type, int depth)
    {
        // One counter spans the whole message, nested values included, so many tiny values are
        // refused even when each container is within its own limit.
        if (++m_values > NoteServiceProtocol::kMaxValues)
            throw TooManyValues();
        switch (type) {
        case T::T_BOOL: {
            bool value;
            m_in.readBool(value);
            return value;
        }
        case T::T_BYTE: {
            int8_t value;
            m_in.readByte(value);
            // Every integer width is widened to qint64, so callers read any of them with
            // toLongLong.
            return qint64(value);
        }
        case T::T_I16: {
            int16_t value;
            m_in.readI16(value);
            return qint64(value);
        }
        case T::T_I32: {
            int32_t value;
            m_in.readI32(value);
            return qint64(value);
        }
        case T::T_I64: {
            int64_t value;
            m_in.readI64(value);
            return qint64(value);
        }
        case T::T_DOUBLE: {
            double value;
            m_in.readDouble(value);
            return value;
        }
        case T::T_STRING: {
            std::string value;
            m_in.readBinary(value);
            // Strings stay raw bytes; text() decodes them as UTF-8 only where a field is known to
            // hold text.
            return QByteArray::fromStdString(value);
        }
        case T::T_STRUCT:
            return readStruct(depth);
        case T::T_LIST: {
            TType elementType;
            uint32_t size;
            m_in.readListBegin(elementType, size);
            QVariantList list = readList(elementType, size, depth);
            m_in.readListEnd();
            return list;
        }
        case T::T_SET: {
            TType elementType;
            uint32_t size;
            m_in.readSetBegin(elementType, size);
            // Sets come back as lists, in wire order.
            QVariantList list = readList(elementType, size, depth);
            m_in.readSetEnd();
            return list;
        }
        default:
            m_in.skip(type); // maps: nothing of ours uses one; skipping keeps nothing
            return {};
        }
    }

    TBinaryProtocol& m_in;
    qint64 m_values = 0;
};

QString text(const QVariant& value)
{
    return QString::fromUtf8(value.toByteArray());
}

// The service's exceptions: error code (1) and parameter or message (2).
QString describeException(const QString& kind, const QVariantMap& fields)
{
    // Example: fields {1: 2, 2: "title"} give "user exception, code 2 (title)"; an absent code
    // reads as 0, and the detail is cut to 200 characters.
    QString said = kind + QStringLiteral(" exception, code ") + QString::number(fields.value("1").toLongLong());
    const QString detail = text(fields.value("2")).left(200);
    if (!detail.isEmpty())
        said += QStringLiteral(" (") + detail + QLatin1Char(')');
    return said;
}
} // namespace

QByteArray NoteServiceProtocol::checkVersionCall(const QString& clientName, qint16 major, qint16 minor)
{
    return call("checkVersion", [&](TBinaryProtocol& out) {
        stringField(out, 1, clientName);
        out.writeFieldBegin("", T::T_I16, 2);
        out.writeI16(major);
        out.writeFieldEnd();
        out.writeFieldBegin("", T::T_I16, 3);
        out.writeI16(minor);
        out.writeFieldEnd();
    });
}

QByteArray NoteServiceProtocol::authenticateCall(
    const QString& username, const QString& password, const QString& consumerKey, const QString& consumerSecret)
{
    return call("authenticate", [&](TBinaryProtocol& out) {
        stringField(out, 1, username);
        stringField(out, 2, password);
        stringField(out, 3, consumerKey);
        stringField(out, 4, consumerSecret);
    });
}

QByteArray NoteServiceProtocol::listNotebooksCall(const QString& token)
{
    return call("listNotebooks", [&](TBinaryProtocol& out) { stringField(out, 1, token); });
}

QByteArray NoteServiceProtocol::createNotebookCall(const QString& token, const QString& name)
{
    return call("createNotebook", [&](TBinaryProtocol& out) {
        stringField(out, 1, token);
        // The new notebook carries only its name (field 2); the service fills in the rest, and
        // readNotebook then needs a guid in the reply.
        out.writeFieldBegin("", T::T_STRUCT, 2);
        out.writeStructBegin("Notebook");
        stringField(out, 2, name);
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldEnd();
    });
}

QByteArray NoteServiceProtocol::createNoteCall(const QString& token, const NoteServiceNote& note)
{
    return call("createNote", [&](TBinaryProtocol& out) {
        stringField(out, 1, token);
        // Note fields written: 2 title, 3 content, 6 creation time, 11 notebook guid, 13
        // resources, and 15 tag names when present.
        out.writeFieldBegin("", T::T_STRUCT, 2);
        out.writeStructBegin("Note");
        stringField(out, 2, note.title);
        stringField(out, 3, note.content);
        out.writeFieldBegin("", T::T_I64, 6);
        out.writeI64(note.created);
        out.writeFieldEnd();
        stringField(out, 11, note.notebookGuid);
        out.writeFieldBegin("", T::T_LIST, 13);
        // Exactly one resource per note: its Data struct holds the MD5 (1), the byte count (2) and
        // the bytes (3), and field 4 holds the MIME type.
        out.writeListBegin(T::T_STRUCT, 1);
        out.writeStructBegin("Resource");
        out.writeFieldBegin("", T::T_STRUCT, 3);
        out.writeStructBegin("Data");
        binaryField(out, 1, QCryptographicHash::hash(note.resourceBody, QCryptographicHash::Md5));
        out.writeFieldBegin("", T::T_I32, 2);
        out.writeI32(int32_t(note.resourceBody.size()));
        out.writeFieldEnd();
        binaryField(out, 3, note.resourceBody);
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldEnd();
        stringField(out, 4, note.resourceMime);
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeListEnd();
        out.writeFieldEnd();
        // An unset tag list writes no field 15; a set but empty one still writes an empty list.
        if (note.tagNames) {
            out.writeFieldBegin("", T::T_LIST, 15);
            out.writeListBegin(T::T_STRING, uint32_t(note.tagNames->size()));
            for (const QString& tag : *note.tagNames)
                out.writeString(utf8(tag));
            out.writeListEnd();
            out.writeFieldEnd();
        }
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldEnd();
    });
}

std::optional<NoteServiceProtocol::Message> NoteServiceProtocol::readMessage(const QByteArray& bytes, QString* error)
{
    try {
        // The buffer reads the storage of bytes in place; the const_cast only fits the
        // constructor, and the buffer does not outlive this function.
        auto buffer = std::make_shared<TMemoryBuffer>(
            reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.constData())), uint32_t(bytes.size()));
        // No string may be longer than the whole answer, containers are capped at kMaxContainer,
        // and strict reading requires the versioned message header.
        TBinaryProtocol in(buffer, int32_t(bytes.size()), kMaxContainer, true, true);
        Message message;
        std::string name;
        TMessageType type;
        int32_t sequenceId;
        in.readMessageBegin(name, type, sequenceId);
        message.name = QString::fromStdString(name);
        message.type = int(type);
        message.sequenceId = sequenceId;
        // An application exception has no result struct; its message is stored under "1" and its
        // type under "2", and readReply reports the message.
        if (type == T::T_EXCEPTION) {
            apache::thrift::TApplicationException exception;
            exception.read(&in);
            message.fields.insert(QStringLiteral("1"), QByteArray(exception.what()));
            message.fields.insert(QStringLiteral("2"), qint64(exception.getType()));
        } else {
            message.fields = ValueReader(in).readStruct(0);
        }
        in.readMessageEnd();
        return message;
    } catch (const TooManyValues&) {
        if (error)
            *error = QStringLiteral("the answer holds more than %1 values, more than any answer of the service, "
                                    "and was refused").arg(kMaxValues);
        return std::nullopt;
    } catch (const TException& e) {
        if (error)
            *error = QStringLiteral("the answer is not a valid message of the service (%1)").arg(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

NoteServiceProtocol::Reply NoteServiceProtocol::readReply(const QByteArray& bytes, const QString& callName)
{
    Reply reply;
    const std::optional<Message> message = readMessage(bytes, &reply.error);
    if (!message)
        return reply;
    // The name is checked first, so an answer to another call is refused before its type or fields
    // are read.
    if (message->name != callName) {
        reply.error = QStringLiteral("the service answered another call (%1)").arg(message->name.left(50));
        return reply;
    }
    if (message->type == T::T_EXCEPTION) {
        reply.error = QStringLiteral("the service could not run %1: %2").arg(callName, text(message->fields.value("1")).left(200));
        return reply;
    }
    if (message->type != T::T_REPLY) {
        reply.error = QStringLiteral("the service's answer is not a reply");
        return reply;
    }
    const QVariantMap& fields = message->fields;
    static const char* const kinds[] = { "user", "system", "not found" };
    // Fields 1, 2 and 3 of a reply are the declared user, system and not-found exceptions, checked
    // in that order; the first one present becomes the error.
    for (int id = 1; id <= 3; ++id) {
        if (fields.contains(QString::number(id))) {
            const QVariantMap exception = fields.value(QString::number(id)).toMap();
            reply.error = describeException(QString::fromLatin1(kinds[id - 1]), exception);
            const qint64 code = exception.value(QStringLiteral("1")).toLongLong();
            // Only a user exception whose code is kInvalidAuth or kAuthExpired marks the sign-in
            // as refused; system and not-found exceptions never do.
            reply.signInRefused = id == 1 && (code == kInvalidAuth || code == kAuthExpired);
            return reply;
        }
    }
    // Field 0 holds the call's return value; a reply with neither a result nor an exception is an
    // error.
    if (!fields.contains(QStringLiteral("0"))) {
        reply.error = QStringLiteral("the service's answer to %1 holds no result").arg(callName);
        return reply;
    }
    reply.result = fields.value(QStringLiteral("0"));
    return reply;
}

std::optional<bool> NoteServiceProtocol::readBool(const Reply& reply)
{
    // The type check is strict: an integer 1 does not count as true.
    if (!reply.ok() || reply.result.typeId() != QMetaType::Bool)
        return std::nullopt;
    return reply.result.toBool();
}

std::optional<NoteServiceAuthResult> NoteServiceProtocol::readAuthResult(const Reply& reply)
{
    if (!reply.ok() || reply.result.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap result = reply.result.toMap();
    NoteServiceAuthResult auth;
    auth.authenticationToken = text(result.value("2"));
    // The shard id sits in field 14 of the user struct in field 4. An absent one yields an empty
    // shard, which is accepted here and refused later by the client's store check.
    auth.shardId = text(result.value("4").toMap().value("14")); // the user's shard
    if (auth.authenticationToken.isEmpty())
        return std::nullopt;
    return auth;
}

std::optional<NoteServiceNotebook> NoteServiceProtocol::readNotebook(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap fields = value.toMap();
    NoteServiceNotebook notebook;
    notebook.guid = text(fields.value("1"));
    notebook.name = text(fields.value("2"));
    // A missing field 6 reads as false, so such a notebook is not the default.
    notebook.isDefault = fields.value("6").toBool();
    if (notebook.guid.isEmpty())
        return std::nullopt;
    return notebook;
}

std::optional<QList<NoteServiceNotebook>> NoteServiceProtocol::readNotebooks(const Reply& reply)
{
    if (!reply.ok() || reply.result.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<NoteServiceNotebook> notebooks;
    // One malformed item rejects the whole list rather than being dropped; an empty list is a
    // valid answer with no notebooks.
    for (const QVariant& item : reply.result.toList()) {
        const std::optional<NoteServiceNotebook> notebook = readNotebook(item);
        if (!notebook)
            return std::nullopt;
        notebooks << *notebook;
    }
    return notebooks;
}
