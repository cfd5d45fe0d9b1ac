// The project name becomes part of file names in the project directory ({P}.vbp, {P}.vbw,
// {P}.ini, {P}.exe) and is the project's name inside Visual Basic: a separator or a reserved
// character would put files elsewhere, and a name that is not an identifier, or that is also a
// module or form of the project, makes Visual Basic refuse the project.
#include "main/codegen/project/VbProject.h"

#include "main/service/Launchers.h"
#include "platform/paths/DataPaths.h"

#include <QDir>
#include <QSet>

namespace dv::codegen {

namespace {

constexpr int kMaxVbName = 40;

// Words Visual Basic keeps for itself: a project, module or form cannot be called so.
bool isVbKeyword(const QString &name)
{
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char *k :
             {"and", "as", "boolean", "byref", "byte", "byval", "call", "case", "close", "const", "currency", "date",
              "debug", "declare", "dim", "do", "double", "each", "else", "elseif", "empty", "end", "enum", "eqv",
              "erase", "error", "event", "exit", "false", "for", "friend", "function", "get", "global", "gosub",
              "goto", "if", "imp", "implements", "in", "input", "integer", "is", "let", "like", "lock", "long", "loop",
              "lset", "me", "mod", "new", "next", "not", "nothing", "null", "object", "on", "open", "option",
              "optional", "or", "paramarray", "preserve", "print", "private", "property", "public", "put",
              "raiseevent", "redim", "rem", "resume", "return", "rset", "seek", "select", "set", "single", "static",
              "step", "stop", "string", "sub", "then", "to", "true", "type", "typeof", "unlock", "until", "variant",
              "wend", "while", "with", "withevents", "write", "xor", "vb", "app", "screen", "printer", "clipboard",
              "forms", "err"})
            w.insert(QString::fromLatin1(k));
        return w;
    }();
    return words.contains(name.toLower());
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

} // namespace

QString ProjectNameProblem(const QString &name)
{
    static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
    if (name.isEmpty()) return QStringLiteral("A VB Project Name without blanks must be given first.");
    bool control = false;
    for (const QChar c : name) control = control || c.unicode() < 0x20 || kReserved.contains(c);
    if (control || name == u"." || name == u"..")
        return QStringLiteral("The VB Project Name may not contain any of  / \\ : * ? \" < > |");
    bool identifier = isAsciiLetter(name.at(0)) && name.size() <= kMaxVbName;
    for (const QChar c : name) identifier = identifier && (isAsciiLetter(c) || c.isDigit() || c == u'_') && c.unicode() < 0x80;
    if (!identifier)
        return QStringLiteral("The VB Project Name \"%1\" is not a name Visual Basic accepts: it must begin with a "
                              "letter, hold only letters, digits and \"_\", and be at most %2 characters long.")
            .arg(name)
            .arg(kMaxVbName);
    if (isVbKeyword(name))
        return QStringLiteral("The VB Project Name \"%1\" is a Visual Basic keyword. Choose another name.").arg(name);
    return ProjectNameProblem(name, {});
}

QString ProjectNameProblem(const QString &name, const QList<TableStem> &stems)
{
    for (const QString &taken : VbModuleAndFormNames(stems))
        if (taken.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The VB Project Name \"%1\" is also the name of a module or form of the project "
                                  "(%2). Choose another name.")
                .arg(name, taken);
    return QString();
}

ProtectedDirectories InstallationDirectories()
{
    return ProtectedDirectories{dataDirectory(), programDirectory(), QDir::homePath()};
}

} // namespace dv::codegen
