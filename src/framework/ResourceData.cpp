/*
 * Maps a resource number to its Qt resource path and reads its bytes, keeping a missing resource
 * (a null array) apart from an empty one.
 */
#include "framework/ResourceData.h"

#include <QFile>

namespace zb {

QString ResourcePath(int number)
{
    return QStringLiteral(":/rcdata/%1").arg(number);
}

QByteArray LoadResourceData(int number)
{
    QFile file(ResourcePath(number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    if (data.isNull())
        data = QByteArray("");  // an empty resource still exists
    return data;
}

}  // namespace zb
