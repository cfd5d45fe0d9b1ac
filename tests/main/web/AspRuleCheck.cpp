/*
 * Checks the server script of an ASP page against rules and returns the rules it breaks as text
 * lines; an empty list means none were found. AspRuleProblems first splits the page into code
 * lines and `<%= %>` expressions, reporting unbalanced markers. It then checks block nesting,
 * request values and output encoding on that split, in that order. Last, it checks each link
 * target against the given page list. Every check strips comments through codeOf or withoutComment
 * before matching, and all problems collect in one shared list.
 */
#include "AspRuleCheck.h"

#include <QRegularExpression>

namespace dv::web::test {

namespace {

// Code sections are joined and split into lines; expressions keep only the text after "=",
// trimmed.
struct Script {
    QStringList lines;         // server code, comments kept
    QStringList expressions;   // the insides of <%= %>
};

QRegularExpression ci(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// The page split into server code and output expressions; unbalanced markers are problems.
Script splitScript(const QString &page, QStringList &problems)
{
    // Each turn looks up the next "<%" and "%>" from i, and a stray marker of either kind is
    // reported and skipped. After a stray "<%" inside a section, the section still ends at the
    // next "%>". For example, "<%=x%>" adds the expression "x".
    Script s;
    QString code;
    bool open = false;
    qsizetype i = 0;
    while (i < page.size()) {
        const qsizetype start = page.indexOf(QLatin1String("<%"), i);
        const qsizetype end = page.indexOf(QLatin1String("%>"), i);
        if (!open) {
            if (end >= 0 && (start < 0 || end < start)) {
                problems << QStringLiteral("\"%>\" outside a script section at offset %1").arg(end);
                i = end + 2;
                continue;
            }
            if (start < 0) break;
            open = true;
            i = start + 2;
        } else {
            if (end < 0) {
                problems << QStringLiteral("script section opened and never closed");
                break;
            }
            if (start >= 0 && start < end) {
                problems << QStringLiteral("\"<%\" inside a script section at offset %1").arg(start);
                i = start + 2;
                continue;
            }
            const QString inside = page.mid(i, end - i);
            if (inside.startsWith(u'=')) s.expressions << inside.mid(1).trimmed();
            else code += inside + u'\n';
            open = false;
            i = end + 2;
        }
    }
    // Each section ends with "\n", so the split also yields a final empty line. CR from CR LF
    // pages is removed from every line.
    for (QString line : code.split(u'\n')) s.lines << line.remove(u'\r');
    return s;
}

// The line with its comment removed and every string literal turned into "".
QString codeOf(const QString &line)
{
    // Every string literal becomes "" and scanning stops at an apostrophe outside a string. For
    // example, `a = "it's" ' note` gives `a = "" `.
    QString out;
    bool inString = false;
    for (const QChar c : line) {
        if (c == u'"') {
            if (!inString) out += QLatin1String("\"\"");
            inString = !inString;
            continue;
        }
        if (inString) continue;
        if (c == u'\'') break;
        out += c;
    }
    return out;
}

// The line with its comment removed, strings kept.
QString withoutComment(const QString &line)
{
    // Unlike codeOf, string contents stay, so the keys inside Request.QueryString("...") remain
    // visible to the patterns.
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"') inString = !inString;
        else if (line[i] == u'\'' && !inString) return line.left(i);
    }
    return line;
}

// Removes every call `name(` … `)` with its balanced argument.
QString removeCalls(QString text, const QString &name)
{
    // Depth reaches 1 at the call's own "(", so nested calls such as `f(a)` are removed with it.
    // The search restarts from 0 until no call is left. An unclosed call is cut to the end of the
    // text.
    for (;;) {
        const qsizetype at = text.indexOf(name + u'(', 0, Qt::CaseInsensitive);
        if (at < 0) return text;
        qsizetype depth = 0, j = at + name.size();
        for (; j < text.size(); ++j) {
            if (text[j] == u'(') ++depth;
            else if (text[j] == u')' && --depth == 0) break;
        }
        text.remove(at, j - at + 1);
    }
}

void checkBlocks(const Script &s, QStringList &problems)
{
    // Holds the kinds of blocks still open. A mismatched closer is reported but pops nothing.
    QStringList stack;
    const auto pop = [&](const QString &kind, const QString &line) {
        if (stack.isEmpty() || stack.last() != kind) problems << QStringLiteral("unmatched: ") + line.trimmed();
        else stack.removeLast();
    };
    for (const QString &raw : s.lines) {
        const QString line = codeOf(raw).trimmed().toLower();
        if (line.isEmpty()) continue;
        static const QRegularExpression ifThen(QStringLiteral("^if\\b.*\\bthen\\b(.*)$"));
        if (const auto m = ifThen.match(line); m.hasMatch()) {
            // A one-line If, with code after Then, opens no block.
            if (m.captured(1).trimmed().isEmpty()) stack << QStringLiteral("if");
        } else if (line.startsWith(QLatin1String("elseif")) || line == u"else") {
            // Else and ElseIf are checked against the open If but leave the stack unchanged.
            if (stack.isEmpty() || stack.last() != u"if") problems << QStringLiteral("else outside an If: ") + raw.trimmed();
        } else if (line.contains(QRegularExpression(QStringLiteral("^end\\s+if\\b")))) {
            pop(QStringLiteral("if"), raw);
        } else if (line.contains(QRegularExpression(QStringLiteral("^do\\b")))) {
            stack << QStringLiteral("do");
        } else if (line.contains(QRegularExpression(QStringLiteral("^loop\\b")))) {
            pop(QStringLiteral("do"), raw);
        } else if (line.contains(QRegularExpression(QStringLiteral("^for\\b")))) {
            stack << QStringLiteral("for");
        } else if (line.contains(QRegularExpression(QStringLiteral("^next\\b")))) {
            pop(QStringLiteral("for"), raw);
        } else if (line.contains(QRegularExpression(QStringLiteral("^end\\s+(sub|function)\\b")))) {
            // The kind is chosen by whether the line contains "sub"; any other end line closes a
            // function.
            pop(line.contains(QLatin1String("sub")) ? QStringLiteral("sub") : QStringLiteral("function"), raw);
        } else if (const auto m2 = QRegularExpression(QStringLiteral("^(?:public\\s+|private\\s+)?(sub|function)\\s"))
                                       .match(line);
                   m2.hasMatch()) {
            stack << m2.captured(1);
        }
    }
    if (!stack.isEmpty()) problems << QStringLiteral("blocks left open: ") + stack.join(u' ');
}

void checkRequestValues(const Script &s, QStringList &problems)
{
    // The accepted read shapes are: an id through ToID, OpMode from the "mlng" key, and a txt
    // variable through Trim(Request.Form(...)). Only the form reads add their variable to the
    // tracked list.
    static const QRegularExpression readId =
        ci(QStringLiteral("^mlng\\w+ = ToID\\((Trim\\()?Request\\.QueryString\\(\"[^\"]*\"\\)\\)?\\)$"));
    static const QRegularExpression readMode = ci(QStringLiteral("^OpMode = Request\\.QueryString\\(\"mlng\"\\)$"));
    static const QRegularExpression readForm = ci(QStringLiteral("^(txt\\w+) = Trim\\(Request\\.Form\\((?:\"(?:[^\"]|\"\")*\"(?: & )?)+\\)\\)$"));
    QStringList tainted = {QStringLiteral("OpMode")};
    for (const QString &raw : s.lines) {
        const QString line = withoutComment(raw).trimmed();
        if (!line.contains(ci(QStringLiteral("Request\\.(QueryString|Form)\\(")))) continue;
        if (const auto m = readForm.match(line); m.hasMatch()) tainted << m.captured(1);
        else if (!readId.match(line).hasMatch() && !readMode.match(line).hasMatch())
            problems << QStringLiteral("request value read without coercion: ") + line;
    }
    // The second pass sees lines with strings blanked and skips the reading lines and Dim lines.
    // It removes each allowed use of a tracked variable, and any whole-word use left is reported.
    // For example, `If Trim(txtName) = "" Then` shrinks to `If  Then` and passes.
    for (const QString &raw : s.lines) {
        QString line = codeOf(raw);
        if (line.contains(ci(QStringLiteral("Request\\.(QueryString|Form)\\(")))) continue;
        if (line.trimmed().startsWith(QLatin1String("Dim "), Qt::CaseInsensitive)) continue;
        for (const QString &t : tainted) {
            const QString v = QRegularExpression::escape(t);
            line.remove(ci(QStringLiteral("(Pad|SqlNumber|SqlBoolean)\\(Trim\\(%1\\)\\)").arg(v)));
            line.remove(ci(QStringLiteral("(Trim\\()?\\b%1\\b\\)? = \"\"").arg(v)));
            line.remove(ci(QStringLiteral("Server\\.URLEncode\\(%1\\)").arg(v)));
            if (line.contains(ci(QStringLiteral("\\b%1\\b").arg(v))))
                problems << QStringLiteral("%1 used unsafely: ").arg(t) + raw.trimmed();
        }
    }
}

void checkOutput(const Script &s, QStringList &problems)
{
    // Accepts a bare "s", or an mlng variable with or without parentheses.
    static const QRegularExpression plain = ci(QStringLiteral("^(s|\\(?mlng\\w+\\)?)$"));
    for (const QString &e : s.expressions) {
        if (plain.match(e).hasMatch()) continue;
        if (e.contains(ci(QStringLiteral("^Server\\.(HTMLEncode|URLEncode)\\(.*\\)$")))) continue;
        // The password-field expression passes only if nothing remains but If, Then, Else, ">",
        // "0" and blanks after the encode, InStr and Response.write calls are removed.
        if (e.startsWith(QLatin1String("If InStr(1, objRS.Fields(N).Name, \"password\""))) {
            QString rest = removeCalls(removeCalls(codeOf(e), QStringLiteral("Server.HTMLEncode")), QStringLiteral("InStr"));
            rest = removeCalls(rest, QStringLiteral("Response.write"));
            if (rest.remove(ci(QStringLiteral("\\b(if|then|else)\\b|[>0\\s]"))).isEmpty()) continue;
        }
        problems << QStringLiteral("unencoded output <%=") + e + QStringLiteral("%>");
    }
    for (const QString &raw : s.lines) {
        const QString line = codeOf(raw).trimmed();
        QString rest;
        // "Response.write(" is 15 characters and "s = s &" is 7, so mid drops exactly those
        // prefixes.
        if (line.startsWith(QLatin1String("Response.write("), Qt::CaseInsensitive)) {
            rest = removeCalls(line.mid(15), QStringLiteral("Server.HTMLEncode"));
            rest.remove(ci(QStringLiteral("mlng\\w+")));
        } else if (line.startsWith(QLatin1String("s = s &"))) {
            rest = removeCalls(line.mid(7), QStringLiteral("Server.HTMLEncode"));
        } else {
            continue;
        }
        // Once blanked strings, "&", ")" and blanks are removed, any leftover text is output that
        // was not encoded. For example, `Response.write("<td>" & Server.HTMLEncode(x) & "</td>")`
        // leaves nothing.
        rest.remove(QLatin1String("\"\"")).remove(u'&').remove(u')').remove(u' ');
        if (!rest.isEmpty()) problems << QStringLiteral("unencoded output: ") + raw.trimmed();
    }
}

} // namespace

QStringList PageTargets(const QString &page)
{
    QStringList out;
    static const QRegularExpression target = ci(QStringLiteral("\\b(?:href|action)\\s*=\\s*\"([^\"]*)\""));
    // Only double-quoted href or action values are taken, each cut at the first "?". For example,
    // `href="edit.asp?id=1"` gives "edit.asp".
    for (auto it = target.globalMatch(page); it.hasNext();) out << it.next().captured(1).section(u'?', 0, 0);
    return out;
}

QStringList AspRuleProblems(const QString &page, const QStringList &pages)
{
    QStringList problems;
    const Script s = splitScript(page, problems);
    checkBlocks(s, problems);
    checkRequestValues(s, problems);
    checkOutput(s, problems);
    for (const QString &t : PageTargets(page))
        if (!pages.contains(t, Qt::CaseInsensitive)) problems << QStringLiteral("link to a page not written: ") + t;
    return problems;
}

} // namespace dv::web::test
