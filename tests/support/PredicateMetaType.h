#pragma once
// Predicates as test data columns; declared once for every test file of the folder's program.
#include "platform/objectstore/Predicate.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Predicate)
