#pragma once
// Makes a file or folder read-only while it lives, even for root (the immutable flag where the
// file system has one). isReadOnly() says whether that worked; tests skip when it did not.
#include <QByteArray>
#include <QString>

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    bool isReadOnly() const;

private:
    void setImmutable(bool on);

    QByteArray m_path;
    bool m_isFolder;
};
