/*
 * Reads the built-in tables from the Qt resource system, registering that resource once, on first
 * use.
 */
#include "core/ReferenceData.h"

#include <QFile>

// Q_INIT_RESOURCE must be called from the global namespace.
static void initReferenceResources()
{
    Q_INIT_RESOURCE(reference);
}

namespace ReferenceData {

QByteArray table(const QString& name)
{
    // The function-local static runs the registration exactly once, even when first calls come at
    // the same time.
    static const bool initialised = (initReferenceResources(), true);
    Q_UNUSED(initialised);
    QFile file(QStringLiteral(":/reference/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

}
