/*
 * Reads test data by path under MIRLET_TEST_DATA_DIR; a file that cannot be opened reads as empty
 * bytes.
 */
#include "TestData.h"

#include <QFile>

namespace TestData {

QString path(const QString& relative)
{
    return QStringLiteral(MIRLET_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

QByteArray bytes(const QString& relative)
{
    QFile in(path(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}
