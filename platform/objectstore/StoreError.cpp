/*
 * Builds store errors, formats them for logs and copies them into an optional out-parameter.
 */
#include "platform/objectstore/StoreError.h"

StoreError::StoreError(Code code, QString message, QString details)
    : m_code(code)
    , m_message(std::move(message))
    , m_details(std::move(details))
{
}

QString StoreError::description() const
{
    if (m_details.isEmpty())
        return m_message;
    // Message "Write failed" with details "disk full" gives "Write failed (disk full)".
    return m_message + " (" + m_details + ")";
}

bool StoreError::set(StoreError* target, const StoreError& error)
{
    if (target)
        *target = error;
    return false;
}
