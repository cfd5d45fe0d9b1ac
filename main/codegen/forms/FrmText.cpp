#include "main/codegen/forms/FrmText.h"

#include "main/workbench/SqlVbConversion.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace dv::codegen::frm {

namespace {
// indent + name padded to 16 + "=   " + value, written into one allocation: forms hold
// thousands of these lines.
QString propertyLine(qsizetype indent, const QString &name, const QString &value)
{
    constexpr char16_t kEquals[] = u"=   ";
    const qsizetype pad = qMax<qsizetype>(0, 16 - name.size());
    QString out(indent + name.size() + pad + 4 + value.size(), Qt::Uninitialized);
    QChar *d = out.data();
    d = std::fill_n(d, indent, QLatin1Char(' '));
    d = std::copy(name.cbegin(), name.cend(), d);
    d = std::fill_n(d, pad, QLatin1Char(' '));
    d = std::copy(kEquals, kEquals + 4, d);
    std::copy(value.cbegin(), value.cend(), d);
    return out;
}
} // namespace

QString FormProperty(const QString &name, const QString &value) { return propertyLine(3, name, value); }

QString Property(const QString &name, const QString &value) { return propertyLine(6, name, value); }

QString Property(const QString &name, double value) { return Property(name, Twips(value)); }

QString Quoted(const QString &text) { return wb::VbLiteral(text); }

QString Twips(double value)
{
    if (value == std::floor(value)) return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

void BeginControl(QString &out, const QString &kind, const QString &name)
{
    addLine(out, QStringLiteral("   Begin VB.") + kind + QLatin1Char(' ') + name + QLatin1Char(' '));
}

void EndControl(QString &out) { addLine(out, QStringLiteral("   End")); }

void CommandButton(QString &out, const QString &name, const QString &caption, int height, double left, int tabIndex,
                   int top, int width)
{
    BeginControl(out, QStringLiteral("CommandButton"), name);
    addLine(out, Property(QStringLiteral("Caption"), Quoted(caption)));
    addLine(out, Property(QStringLiteral("Height"), height));
    addLine(out, Property(QStringLiteral("Left"), left));
    addLine(out, Property(QStringLiteral("TabIndex"), tabIndex));
    addLine(out, Property(QStringLiteral("Top"), top));
    addLine(out, Property(QStringLiteral("Width"), width));
    EndControl(out);
}

QString FormHead(const QString &formName)
{
    QString out;
    addLine(out, QStringLiteral("Version 5.00"));
    addLine(out, QStringLiteral("Begin VB.Form ") + formName);
    return out;
}

QString FormTail(const QString &formName)
{
    QString out;
    addLine(out, QStringLiteral("End"));
    addLine(out, QStringLiteral("Attribute VB_Name = \"") + formName + QLatin1Char('"'));
    out += Lines({"Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = False",
                  "Attribute VB_PredeclaredId = True", "Attribute VB_Exposed = False"});
    return out;
}

QString Procedure(const QString &head, const QString &body)
{
    QString out;
    addLine(out, head);
    out += body;
    addLine(out, QStringLiteral("End Sub"));
    return out;
}

QString JoinProcedures(const QStringList &procedures) { return procedures.join(kCrLf); }

QString Lines(std::initializer_list<const char *> lines)
{
    QString out;
    for (const char *l : lines) {
        out += QLatin1String(l);
        out += kCrLf;
    }
    return out;
}

} // namespace dv::codegen::frm
