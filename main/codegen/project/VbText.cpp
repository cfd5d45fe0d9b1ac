#include "main/codegen/project/VbText.h"

namespace dv::codegen {

QString VbString(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QString VbProperty(const QString &indent, const char *name, const QString &value)
{
    return indent + QString::fromLatin1(name).leftJustified(16) + QStringLiteral("=   ") + value;
}

QString FormAttributes(const QString &formName)
{
    QString out;
    addLine(out, QStringLiteral("Attribute VB_Name = \"") + formName + u'"');
    addLine(out, QStringLiteral("Attribute VB_GlobalNameSpace = False"));
    addLine(out, QStringLiteral("Attribute VB_Creatable = False"));
    addLine(out, QStringLiteral("Attribute VB_PredeclaredId = True"));
    addLine(out, QStringLiteral("Attribute VB_Exposed = False"));
    return out;
}

QString CrLf(const QString &lfText)
{
    QString t = lfText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

} // namespace dv::codegen
