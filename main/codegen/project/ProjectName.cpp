// The project name becomes part of file names in the project directory ({P}.vbp, {P}.vbw,
// {P}.ini, {P}.exe): a separator or a reserved character would put files elsewhere or make the
// set unopenable on the machine the project is meant for.
#include "main/codegen/project/VbProject.h"

namespace dv::codegen {

QString ProjectNameProblem(const QString &name)
{
    static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
    if (name.isEmpty()) return QStringLiteral("A VB Project Name without blanks must be given first.");
    bool control = false;
    for (const QChar c : name) control = control || c.unicode() < 0x20 || kReserved.contains(c);
    if (control || name == u"." || name == u"..")
        return QStringLiteral("The VB Project Name may not contain any of  / \\ : * ? \" < > |");
    return QString();
}

} // namespace dv::codegen
