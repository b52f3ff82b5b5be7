/*
 * Reads the bundle's property lists, turns property-list values into numbers and colours, and
 * reaches the shared store through DataServices. Each store helper looks up the store anew and
 * answers empty, zero or null, or does nothing, when none is open. Default-theme settings go
 * through ApplicationDefaults member pointers and are committed at once.
 */
#include "core/themes/ThemeSupport.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"
#include "platform/services/PropertyList.h"
#include "platform/foundation/RunLoop.h"

#include <QDebug>
#include <cmath>
#include <limits>

namespace {

QVariant readBundleList(const QString& fileName)
{
    const QString path = Bundle::pathForResource(fileName, QString());
    // A missing file gives an invalid value, so the callers' type check logs nothing more.
    if (path.isEmpty()) {
        qWarning() << "Theme list" << fileName << "is missing from the bundle";
        return {};
    }
    QString error;
    const QVariant root = PropertyList::readFile(path, &error);
    if (!root.isValid())
        qWarning() << "Theme list" << fileName << "cannot be read:" << error;
    return root;
}

} // namespace

QVariantMap ThemeSupport::bundleDictionary(const QString& fileName)
{
    const QVariant root = readBundleList(fileName);
    // A value that is not valid converts to an empty map.
    if (root.isValid() && root.typeId() != QMetaType::QVariantMap)
        qWarning() << "Theme list" << fileName << "is not a dictionary";
    return root.toMap();
}

QVariantList ThemeSupport::bundleArray(const QString& fileName)
{
    const QVariant root = readBundleList(fileName);
    if (root.isValid() && root.typeId() != QMetaType::QVariantList)
        qWarning() << "Theme list" << fileName << "is not an array";
    return root.toList();
}

QColor ThemeSupport::colorFromHex(qint64 value)
{
    // Bits above the low 24 are ignored: 0x336699 gives red 51, green 102, blue 153.
    return QColor(int((value >> 16) & 255), int((value >> 8) & 255), int(value & 255));
}

qint64 ThemeSupport::integerValue(const QVariant& value)
{
    bool ok = false;
    // The integer conversion comes first; a real number is tried only when it fails.
    const qint64 i = value.toLongLong(&ok);
    if (ok)
        return i;
    const double d = value.toDouble(&ok);
    // NaN and infinities read as 0.
    if (!ok || !std::isfinite(d))
        return 0;
    // Out-of-range numbers are clamped rather than left undefined.
    if (d >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (d <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    // Truncates toward zero: "2.9" gives 2 and -2.5 gives -2.
    return qint64(d);
}

float ThemeSupport::floatValue(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? float(d) : 0.0f;
}

std::optional<float> ThemeSupport::optionalFloat(const QVariant& value)
{
    // Keeps "missing" apart from 0, which floatValue would return.
    if (!value.isValid())
        return std::nullopt;
    return floatValue(value);
}

std::optional<int> ThemeSupport::optionalColor(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    // 0x1FF0000 gives 0xFF0000.
    return int(integerValue(value) & 0xffffff);
}

double ThemeSupport::now()
{
    return RunLoop::main().now();
}

StoreStack* ThemeSupport::store()
{
    return DataServices::sharedDataServices().storeStack();
}

quint64 ThemeSupport::storeIdentity()
{
    StoreStack* stack = store();
    return stack ? stack->identity() : 0;
}

ManagedObjectContext* ThemeSupport::context()
{
    StoreStack* stack = store();
    return stack ? stack->managedObjectContext() : nullptr;
}

ApplicationDefaults* ThemeSupport::settings()
{
    // Null when no store is open, even though DataServices itself exists.
    return store() ? DataServices::sharedDataServices().appDefaultsManageObject() : nullptr;
}

QString ThemeSupport::defaultTheme(SettingGetter get, SettingSetter set, const QString& fallback)
{
    ApplicationDefaults* defaults = settings();
    if (!defaults)
        return fallback;
    // An empty setting takes the fallback and is committed once; later reads answer the stored
    // value.
    if ((defaults->*get)().isEmpty()) {
        (defaults->*set)(fallback);
        commit();
    }
    // Read again, so the answer is what the setter stored.
    return (defaults->*get)();
}

void ThemeSupport::saveDefaultTheme(SettingSetter set, const QString& guid)
{
    ApplicationDefaults* defaults = settings();
    if (!defaults)
        return;
    (defaults->*set)(guid);
    commit();
}

QList<ManagedObject*> ThemeSupport::fetch(
    const QString& entity, const Predicate& predicate, const QList<SortDescriptor>& sort)
{
    StoreStack* stack = store();
    if (!stack)
        return {};
    FetchRequest request(entity);
    request.setPredicate(predicate);
    request.setSortDescriptors(sort);
    return stack->fetchData(request).objects;
}

qint64 ThemeSupport::count(const QString& entity, const Predicate& predicate)
{
    StoreStack* stack = store();
    if (!stack)
        return 0;
    FetchRequest request(entity);
    request.setPredicate(predicate);
    // Asks only for the count, so no rows are loaded.
    request.setResultType(FetchRequest::CountResultType);
    return stack->fetchData(request).count;
}

void ThemeSupport::commit()
{
    // Without a store there is nothing to commit, and the call does nothing.
    if (StoreStack* stack = store())
        stack->commitDataChanges();
}

void ThemeSupport::refresh(ManagedObject* object)
{
    // A null object, or one without a context, is skipped.
    if (object && object->managedObjectContext())
        object->managedObjectContext()->refreshObject(object, false);
}
