#include "ProgramPath.h"

#include <QDir>

namespace zelphia2 {

QString programPath(const QString &suiteRoot, const QString &name)
{
    if (suiteRoot.isEmpty() || !QDir::isAbsolutePath(suiteRoot) || name.isEmpty())
        return QString();
    for (QChar c : name)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return QString();
    // The root is taken as it is: a root of "/" gives "//ZELPHIA2/...", which
    // names the same file.
    return suiteRoot + QStringLiteral("/ZELPHIA2/") + name + QStringLiteral("_12/") + name + QStringLiteral("_12");
}

} // namespace zelphia2
