#pragma once

#include <QByteArray>
#include <QString>

// Paths of the test data kept in the repository.
namespace TestData {
QString path(const QString& relative);
QByteArray bytes(const QString& relative);
}
