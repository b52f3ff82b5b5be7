/*
 * Only the entity name is set; the other settings keep their declared defaults.
 */
#include "platform/objectstore/FetchRequest.h"

FetchRequest::FetchRequest(QString entityName)
    : m_entityName(std::move(entityName))
{
}
