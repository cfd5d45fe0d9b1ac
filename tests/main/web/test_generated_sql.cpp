// The SQL that generated code builds when it runs, run on the real servers. A table whose names
// hold a reserved word, blanks, quotes of every kind, a backslash and comment signs, its twin
// that differs only in letter case and a victim table: the VB project's edit, grid and query
// forms, the description lookup and the ASP save and edit pages are generated for it, their
// statements are built the way the VB program and the web page build them (a small evaluator
// runs the generated assignments, the generated Pad included) with values a user might type,
// and sent to the server. The right row of the right table must change in the right columns,
// the audit columns must keep their meaning, and the twin and the victim must survive. Every
// generated file also goes through the VB6 load checker and the page rule checks.
#include "tests/platform/dataaccess/DbTestSupport.h"

#include "AspRuleCheck.h"
#include "VbLoadCheck.h"

#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"
#include "main/codegen/routines/RoutineColumns.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"
#include "main/store/InternalDb.h"
#include "main/web/AspPages.h"
#include "main/web/AspText.h"
#include "main/workbench/SqlVbConversion.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

using namespace dv;
using namespace dv::codegen;
using dvtest::Engine;

namespace {

// Turns a QString into the std::string that gtest messages and std::runtime_error take.
std::string str(const QString &s) { return s.toStdString(); }

// ---------------------------------------------------------------------------------------------
// A small evaluator of the VB / VBScript the generators write into strSQL-building code:
// assignments, If … ElseIf … Else … End If, string literals, &, comparisons and the few functions
// the generated lines call. Pad is the generated Pad statement itself. Anything else it meets
// (an unknown name, a string touching a name, a stray token) is an error.
class VbEval {
public:
    // set and get lower-case every name on the way in, so strSQL and STRSQL reach one entry; a
    // dotted name such as a form-qualified variable is stored whole as a single key.
    QHash<QString, QString> vars;   // lower-case names
    // A call to Pad runs this one line in a separate evaluator in which only strText is set, and
    // returns what that line assigns to Pad.
    QString padStatement;           // "    Pad = …" as generated

    void set(const QString &name, const QString &value) { vars.insert(name.toLower(), value); }
    QString get(const QString &name) const { return vars.value(name.toLower()); }

    // Runs CRLF-separated lines one by one. A stack of frames tracks the open If blocks: active
    // means the current branch runs, taken means some branch of that If has already run. Unknown
    // statements, an Else, ElseIf or End If with no If, and an If left open all throw.
    void run(const QString &code)
    {
        struct Frame {
            bool active, taken;
        };
        QList<Frame> stack;
        // Top-level code always runs. Inside an If only the innermost frame is checked, which is
        // enough because a frame is pushed active only when its enclosing block was active.
        const auto active = [&] { return stack.isEmpty() || stack.last().active; };
        // Whether the block around the innermost If runs. ElseIf and Else need it so that a branch
        // inside a skipped outer If stays off. Example: outer If False, inner If False … Else:
        // outerActive is false, so the Else does not run.
        const auto outerActive = [&] { return stack.size() < 2 || stack.at(stack.size() - 2).active; };
        // blockIf needs Then at the very end of the line, so a one-line If fails it and falls
        // through to lineIf. The lazy capture in lineIf splits at the first " Then ".
        static const QRegularExpression blockIf(QStringLiteral("^If\\s+(.*)\\s+Then$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression lineIf(QStringLiteral("^If\\s+(.*?)\\s+Then\\s+(.+)$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression elseIf(QStringLiteral("^ElseIf\\s+(.*)\\s+Then$"), QRegularExpression::CaseInsensitiveOption);
        // The target is a name with optional dotted parts, and the first "=" after it is the
        // assignment. In "strX = a = b", strX therefore receives the result of the comparison a =
        // b.
        static const QRegularExpression assignment(QStringLiteral("^([A-Za-z]\\w*(?:\\.[A-Za-z]\\w*)*)\\s*=\\s*(.*)$"));
        // Only CRLF separates statements, as in the generated files; text joined with a bare LF
        // stays one statement.
        for (const QString &raw : code.split(QStringLiteral("\r\n"))) {
            // The comment is cut before trimming, and withoutComment skips apostrophes inside
            // strings, so "it's" survives.
            const QString line = withoutComment(raw).trimmed();
            if (line.isEmpty()) continue;
            QRegularExpressionMatch m;
            if ((m = blockIf.match(line)).hasMatch()) {
                // In a skipped branch the condition is never evaluated, thanks to the
                // short-circuit, so unknown names there cannot throw. The frame is pushed inactive
                // with taken false, and its ElseIf and Else still stay off because outerActive is
                // false.
                const bool c = active() && truth(eval(m.captured(1)));
                stack.append({c, c});
            } else if ((m = elseIf.match(line)).hasMatch()) {
                if (stack.isEmpty()) throw std::runtime_error("ElseIf without If");
                Frame &f = stack.last();
                stack.last().active = false;
                // An ElseIf runs only if no earlier branch ran and the enclosing block runs. Its
                // condition is evaluated only then, so a condition after a taken branch is never
                // parsed.
                const bool c = !f.taken && outerActive() && truth(eval(m.captured(1)));
                f.active = c;
                f.taken = f.taken || c;
            } else if (line.compare(QLatin1String("Else"), Qt::CaseInsensitive) == 0) {
                if (stack.isEmpty()) throw std::runtime_error("Else without If");
                Frame &f = stack.last();
                // Else takes over only when no earlier branch ran. It marks the frame taken, so
                // any later branch of the same If stays off.
                f.active = !f.taken && outerActive();
                f.taken = true;
            } else if (line.compare(QLatin1String("End If"), Qt::CaseInsensitive) == 0) {
                if (stack.isEmpty()) throw std::runtime_error("End If without If");
                stack.removeLast();
            } else if ((m = lineIf.match(line)).hasMatch()) {
                // The statement after Then is run recursively as code of its own, with a fresh
                // stack, so it must be a complete statement on that line.
                if (active() && truth(eval(m.captured(1)))) run(m.captured(2));
            } else if ((m = assignment.match(line)).hasMatch()) {
                // An assignment in a skipped branch is dropped without parsing its right side.
                if (active()) set(m.captured(1), eval(m.captured(2)));
            } else {
                throw std::runtime_error("not a statement the evaluator runs: " + line.toStdString());
            }
        }
        // Each call to run has its own stack, so an If opened in one call cannot be closed by a
        // later call.
        if (!stack.isEmpty()) throw std::runtime_error("If without End If");
    }

    // Parses the whole expression and rejects anything left over. For example, "a" "b" throws at
    // the second literal because no operator joins the two.
    QString eval(const QString &expression)
    {
        m_text = expression;
        m_pos = 0;
        const QString v = parseComparison();
        skipBlanks();
        if (m_pos < m_text.size())
            throw std::runtime_error("stray text in \"" + expression.toStdString() + "\" at: " + m_text.mid(m_pos).toStdString());
        return v;
    }

private:
    // An apostrophe outside a string starts a comment. A doubled quote "" toggles inString twice,
    // so it stays inside the string. Example: s = "it's" ' note is cut at the second apostrophe.
    static QString withoutComment(const QString &line)
    {
        bool inString = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == u'"') inString = !inString;
            else if (line.at(i) == u'\'' && !inString) return line.left(i);
        }
        return line;
    }
    // Only the exact text True counts as true. That is what comparisons, Not and the True name
    // yield, while "true", "1" and "-1" all count as false here.
    static bool truth(const QString &v) { return v == QLatin1String("True"); }
    static QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
    // A value is numeric when its trimmed text parses as a double and is not empty. Example: " 22
    // " gives 22, while "2a" and "" are not numeric.
    static bool numeric(const QString &s, double *out = nullptr)
    {
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);
        if (out) *out = d;
        return ok && !s.trimmed().isEmpty();
    }
    // Whole numbers print without a decimal point (22.0 gives "22"); others print with up to 15
    // significant digits (1.5 gives "1.5").
    static QString numberText(double d)
    {
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    // Mirrors VB's Val: the leading number of the text, or 0 when there is none. Examples: "12abc"
    // gives 12, "-3.5x" gives -3.5, "abc" gives 0.
    static double val(const QString &s)
    {
        static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d*\\.?\\d+)"));
        const QRegularExpressionMatch m = number.match(s);
        return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    }
    // Strips only blanks, unlike QString::trimmed. Example: " a\t " gives "a\t".
    static QString vbTrim(const QString &s)
    {
        qsizetype a = 0, b = s.size();
        while (a < b && s.at(a) == u' ') ++a;
        while (b > a && s.at(b - 1) == u' ') --b;
        return s.mid(a, b - a);
    }
    // Matching ignores letter case, and each search resumes after the inserted text, so a
    // replacement that contains the old text cannot loop. Example: "'" replaced by "''" in "it's"
    // gives "it''s". An empty old leaves the text unchanged.
    static QString replaceAll(const QString &text, const QString &old, const QString &now)
    {
        if (old.isEmpty()) return text;
        QString out = text;
        qsizetype x = out.indexOf(old, 0, Qt::CaseInsensitive);
        while (x >= 0) {
            out = out.left(x) + now + out.mid(x + old.size());
            x = out.indexOf(old, x + now.size(), Qt::CaseInsensitive);
        }
        return out;
    }

    // Only spaces count as blanks; a tab is left in place and then reads as stray text.
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == u' ') ++m_pos;
    }
    // Matches ignoring letter case. A word operator must not run into a letter or digit, so "Not"
    // does not match the start of "Nothing". Symbols have no such check, which is why the
    // two-character operators are tried first.
    bool take(const QString &op)
    {
        skipBlanks();
        if (m_text.mid(m_pos, op.size()).compare(op, Qt::CaseInsensitive) != 0) return false;
        // A word operator must end there.
        if (op.at(0).isLetter() && m_pos + op.size() < m_text.size() && m_text.at(m_pos + op.size()).isLetterOrNumber())
            return false;
        m_pos += op.size();
        return true;
    }

    // Allows at most one comparison per expression. When both sides are numeric the numbers are
    // compared, otherwise the texts are compared case-sensitively. Example: "10" < "9" is False
    // because it compares numbers, and "b" > "a" is True.
    QString parseComparison()
    {
        const QString left = parseConcat();
        // "<>", "<=" and ">=" are listed before "<", ">" and "=" so that the longer operator wins.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (!take(QLatin1String(op))) continue;
            const QString right = parseConcat();
            double a = 0, b = 0;
            const bool nums = numeric(left, &a) && numeric(right, &b);
            const int c = nums ? (a < b ? -1 : a > b ? 1 : 0) : left.compare(right);
            const QString o = QLatin1String(op);
            if (o == "=") return boolText(c == 0);
            if (o == "<>") return boolText(c != 0);
            if (o == "<") return boolText(c < 0);
            if (o == ">") return boolText(c > 0);
            if (o == "<=") return boolText(c <= 0);
            return boolText(c >= 0);
        }
        return left;
    }
    // "&", "+" and "-" are applied left to right with no precedence among them. "&" joins texts;
    // "+" and "-" go through val, so "a" + 1 gives "1" and "5" & 1 + 1 gives "52".
    QString parseConcat()
    {
        QString v = parseUnary();
        while (true) {
            if (take(QStringLiteral("&"))) v += parseUnary();
            else if (take(QStringLiteral("+"))) v = numberText(val(v) + val(parseUnary()));
            else if (m_pos < m_text.size() && (skipBlanks(), m_text.mid(m_pos, 1) == QLatin1String("-")) &&
                     !m_text.mid(m_pos).startsWith(QLatin1String("- \"")))
                ++m_pos, v = numberText(val(v) - val(parseUnary()));
            else return v;
        }
    }
    // A leading minus negates the val of its operand. Not gives True for anything other than the
    // exact text True, so Not "" is True.
    QString parseUnary()
    {
        if (take(QStringLiteral("-"))) return numberText(-val(parseUnary()));
        if (take(QStringLiteral("Not"))) return boolText(!truth(parseUnary()));
        return parsePrimary();
    }
    // Called once the opening parenthesis is consumed. "()" gives no arguments, and each argument
    // may be a full comparison.
    QStringList parseArguments()
    {
        QStringList args;
        if (take(QStringLiteral(")"))) return args;
        do args << parseComparison();
        while (take(QStringLiteral(",")));
        if (!take(QStringLiteral(")"))) throw std::runtime_error("a call without its closing parenthesis in " + m_text.toStdString());
        return args;
    }
    // An operand is one of four things: a string literal, a parenthesised expression, a run of
    // digits, or a name that may be a call.
    QString parsePrimary()
    {
        skipBlanks();
        if (m_pos >= m_text.size()) throw std::runtime_error("an operand is missing in " + m_text.toStdString());
        const QChar c = m_text.at(m_pos);
        if (c == u'"') {
            QString s;
            ++m_pos;
            while (m_pos < m_text.size()) {
                if (m_text.at(m_pos) == u'"') {
                    // A doubled quote inside a literal stands for one quote. Example: "a""b" gives
                    // a"b.
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'"') {
                        s += u'"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    // A literal whose closing quote runs straight into a letter, a digit or
                    // another quote is reported, so generated text such as "x"y fails instead of
                    // being read as two parts.
                    if (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'"'))
                        throw std::runtime_error("a string literal touches a name in " + m_text.toStdString());
                    return s;
                }
                s += m_text.at(m_pos++);
            }
            return s;   // the end of the line closes a string
        }
        if (c == u'(') {
            ++m_pos;
            const QString v = parseComparison();
            if (!take(QStringLiteral(")"))) throw std::runtime_error("unbalanced parenthesis in " + m_text.toStdString());
            return v;
        }
        // A number literal is kept as written. "1.50" stays "1.50" and is not normalised.
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.')) ++m_pos;
            return m_text.mid(start, m_pos - start);
        }
        if (!c.isLetter()) throw std::runtime_error("unexpected \"" + QString(c).toStdString() + "\" in " + m_text.toStdString());
        const qsizetype start = m_pos;
        // Dots and underscores belong to the name, so a form-qualified variable or cboX.ItemData
        // is read as one name.
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_' || m_text.at(m_pos) == u'.'))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        // A name counts as a call only when a parenthesis follows it, blanks allowed in between.
        const bool call = (skipBlanks(), m_pos < m_text.size() && m_text.at(m_pos) == u'(');
        if (!call) {
            // vbTextCompare, True, False and Now are built in. Any other bare name must have been
            // set, otherwise it is an error, so generated code that refers to a control the test
            // never filled fails here.
            const QString lower = name.toLower();
            if (lower == "vbtextcompare") return QStringLiteral("1");
            if (lower == "true" || lower == "false") return boolText(lower == "true");
            // A fixed Now lets the audit-column checks compare the stored timestamps by their date
            // prefix.
            if (lower == "now") return QStringLiteral("2024-05-06 07:08:09");
            if (!vars.contains(lower)) throw std::runtime_error("unknown name " + name.toStdString() + " in " + m_text.toStdString());
            return vars.value(lower);
        }
        ++m_pos;
        // The text and position are saved before the arguments are parsed and restored after the
        // call, so parsing resumes just past the closing parenthesis.
        const QString savedText = m_text;
        const QStringList a = parseArguments();
        const qsizetype after = m_pos;
        const QString f = name.toLower();
        QString out;
        // InStr(start, text, find) is 1-based and gives 0 when find is absent. Example: InStr(1,
        // "abc", "c") gives 3. Str puts a blank before a non-negative number, as in Str(5) giving
        // " 5". SqlNumber gives Null for non-numbers. ToID truncates: "7.9" gives "7", and "x"
        // gives "0".
        if (f == "iif") out = truth(a.value(0)) ? a.value(1) : a.value(2);
        else if (f == "trim") out = vbTrim(a.value(0));
        else if (f == "val") out = numberText(val(a.value(0)));
        else if (f == "str") out = (val(a.value(0)) >= 0 ? QStringLiteral(" ") : QString()) + numberText(val(a.value(0)));
        else if (f == "now") out = QStringLiteral("2024-05-06 07:08:09");
        else if (f == "stringreplace" || f == "replace") out = replaceAll(a.value(0), a.value(1), a.value(2));
        else if (f == "instr") out = QString::number(a.value(1).indexOf(a.value(2), qMax(0, a.value(0).toInt() - 1), Qt::CaseInsensitive) + 1);
        else if (f == "sqlnumber") out = numeric(a.value(0)) ? numberText(a.value(0).toDouble()) : QStringLiteral("Null");
        else if (f == "toid") out = numeric(a.value(0)) ? numberText(qint64(a.value(0).toDouble())) : QStringLiteral("0");
        else if (f == "sqlboolean") {
            // A number gives false for zero and true otherwise. The texts true and false give
            // themselves, ignoring case. Anything else gives Null. Example: "1" gives true, "yes"
            // gives Null.
            double d = 0;
            out = numeric(a.value(0), &d) ? (d == 0 ? QStringLiteral("false") : QStringLiteral("true"))
                  : a.value(0).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0  ? QStringLiteral("true")
                  : a.value(0).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ? QStringLiteral("false")
                                                                                          : QStringLiteral("Null");
        } else if (f == "pad") {
            // The generated Pad line must manage with strText and the built-ins alone, since this
            // evaluator knows no other names.
            VbEval inner;
            inner.set(QStringLiteral("strText"), a.value(0));
            inner.run(padStatement);
            out = inner.get(QStringLiteral("Pad"));
        } else if (vars.contains(f)) {
            out = vars.value(f);   // cboX.ItemData(…): the item data the test gave
        } else {
            throw std::runtime_error("unknown function " + name.toStdString());
        }
        m_text = savedText;
        m_pos = after;
        return out;
    }

    // The expression being parsed and the position in it. eval resets both for each new
    // expression.
    QString m_text;
    qsizetype m_pos = 0;
};

// The lines of a procedure (Private Sub name … End Sub) of a generated file.
QStringList procedure(const QString &text, const QString &head)
{
    // The head must equal a whole line, indentation included, because QStringList::indexOf
    // compares entire strings. Collection stops at the first line that starts with End Sub, with
    // no indentation. A missing head gives an empty list, which callers assert against.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype start = lines.indexOf(head);
    if (start < 0) return {};
    QStringList out;
    for (qsizetype i = start + 1; i < lines.size() && !lines.at(i).startsWith(QLatin1String("End Sub")); ++i) out << lines.at(i);
    return out;
}

// The lines from the first that starts with `from` (trimmed) up to, without, the first that
// starts with `to` after it.
QStringList between(const QStringList &lines, const QString &from, const QString &to)
{
    // Both marks are compared against trimmed lines, but the kept lines stay untrimmed. The `from`
    // line itself is left out. If `to` never follows, everything to the end is kept.
    QStringList out;
    bool in = false;
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        if (!in && t.startsWith(from)) {
            in = true;
            continue;
        }
        if (in && t.startsWith(to)) break;
        if (in) out << l;
    }
    return out;
}

// Keeps only the trimmed lines that start with the prefix. This leaves out calls such as
// gDb.Execute that the evaluator cannot run. The lines are joined with CRLF because run splits on
// CRLF.
QString onlyAssignments(const QStringList &lines, const QString &prefix = QStringLiteral("str"))
{
    QStringList out;
    for (const QString &l : lines)
        if (l.trimmed().startsWith(prefix)) out << l.trimmed();
    return out.join(QStringLiteral("\r\n"));
}

// The file is read as Latin-1. A file that cannot be opened gives an empty string, which the tests
// assert against.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// ---------------------------------------------------------------------------------------------

const QString kVictim = QStringLiteral("kvictim");

// The hostile table: its description column is named like the table and its ID like the table
// plus ID, so that Select By Description applies to it. MariaDB's driver reads a table name as a
// catalog search pattern, where a backslash escapes (a fault of the column read, not of the
// generated code): there the name holds no backslash.
QString hostileTable(bool backslash) { return backslash ? QStringLiteral("Ord`er\\'s \"x\" #1") : QStringLiteral("Ord`er's \"x\" #1"); }
// Set per backend in SetUp before kColumns, because the first hostile column takes the table's
// name.
QString kTable;

// Columns 2..n, bare, with what a user types into each and what the row must then hold.
struct HostileColumn {
    QString name;
    const char *type;   // "text", "int", "bool", "stamp"
    // Empty for the audit columns, which no user types into. An empty stored value makes
    // expectTyped skip the column; Active is then checked through truthy instead.
    QString typed;
    QString stored;
};

// Rebuilt in each SetUp after kTable, so its first entry names the table of the current backend.
QList<HostileColumn> kColumns;
QList<HostileColumn> hostileColumns()
{
    return {
    {kTable, "text", QStringLiteral("d\\', \"from\" = 'x' #"), QStringLiteral("d\\', \"from\" = 'x' #")},
    {QStringLiteral("from"), "text", QStringLiteral("f'rom"), QStringLiteral("f'rom")},
    {QStringLiteral("select"), "int", QStringLiteral("22"), QStringLiteral("22")},
    {QStringLiteral("a\"b"), "text", QStringLiteral("a\"b\\"), QStringLiteral("a\"b\\")},
    {QStringLiteral("c'd"), "text", QStringLiteral("it's"), QStringLiteral("it's")},
    {QStringLiteral("e\\f"), "text", QStringLiteral("back\\slash\\"), QStringLiteral("back\\slash\\")},
    {QStringLiteral("g`h"), "text", QStringLiteral("tick`"), QStringLiteral("tick`")},
    {QStringLiteral("h#i -- j /*"), "text", QStringLiteral("-- no comment # */"), QStringLiteral("-- no comment # */")},
    // Two columns told apart only by a leading blank: each is written and read as itself.
    {QStringLiteral("qty"), "int", QStringLiteral("7"), QStringLiteral("7")},
    {QStringLiteral(" qty"), "int", QStringLiteral("8"), QStringLiteral("8")},
    {QStringLiteral("Active"), "bool", QStringLiteral("1"), QString()},
    {QStringLiteral("DateTimeCreated"), "stamp", QString(), QString()},
    {QStringLiteral("DateTimeLastUpdated"), "stamp", QString(), QString()},
    };
}

// Each backend gets a victim table, the hostile table with one seeded row and, where letter case
// tells tables apart, the two twins. SetUp then reads the table's description the way the product
// does.
class GeneratedSql : public dvtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!conn) return;   // MariaDB when the fixture has no server (reported as skipped)
        ASSERT_TRUE(home.isValid());
        // DORVANE_HOME points at the temporary directory for the test, and TearDown restores the
        // old value.
        oldHome = qgetenv("DORVANE_HOME");
        qputenv("DORVANE_HOME", home.path().toLocal8Bit());
        { auto store = OpenInternalDb(); }
        // The three values passed to pick here follow the order PostgreSQL, SQLite, MariaDB, as
        // the source names passed below show.
        kind = pick(DbKind::PostgreSql, DbKind::Sqlite, DbKind::MySql);
        kTable = hostileTable(engine() != Engine::MariaDB);
        kColumns = hostileColumns();
        sourceName = pick(QStringLiteral("dv_pg"), QStringLiteral("Generated"), QStringLiteral("dv_mariadb"));
        // Tables left behind by an earlier run are dropped first, so the CREATE statements cannot
        // fail on them.
        for (const QString &t : tables()) drop(t);
        conn->execute(QStringLiteral("CREATE TABLE %1 (id INTEGER)").arg(q(kVictim)));
        // The ID, named as the table plus ID, comes first, followed by every hostile column in
        // kColumns order.
        QStringList defs = {q(kTable + "ID") + ' ' + idType()};
        for (const HostileColumn &c : kColumns) defs << q(c.name) + ' ' + sqlType(c.type);
        conn->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(q(kTable), defs.join(", ")));
        // Row 1 fills only the description, from, select and the creation time. The later edit
        // checks that this creation time survives an UPDATE.
        conn->execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('first', 'f', 5, '2020-01-01 00:00:00')")
                          .arg(q(kTable), q(kTable), q("from"), q("select"), q("DateTimeCreated")));
        // Each twin holds one row carrying its own name, so a statement meant for Twin that lands
        // in twin shows up in expectSurvivors.
        if (twins()) {
            for (const QString &t : {QStringLiteral("Twin"), QStringLiteral("twin")}) {
                conn->execute(QStringLiteral("CREATE TABLE %1 (%2 %3, %4 VARCHAR(40))").arg(q(t), q("TwinID"), idType(), q("Twin")));
                conn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(q(t), q("Twin"), t));
            }
        }
        const QStringList names = ReadTableNames(*conn, kind);
        listedTables = VisibleTables(names, TableFilter({}, {}), false, kind, false, false);
        listedTable = ListedTableName(kTable, kind, false, false);
        source = std::make_unique<UserSource>(*conn, kind, sourceName, listedTables);
        RefreshFormFields(*source, listedTable);
        description = LoadTableDescription(*source, listedTable);
        // The ID plus the 13 hostile columns: 14 columns must be read back from the server.
        ASSERT_EQ(description.count(), 1 + kColumns.size());
    }
    void TearDown() override
    {
        source.reset();
        if (conn)
            for (const QString &t : tables()) drop(t);
        // An empty saved value unsets the variable, so a run that started without DORVANE_HOME
        // ends without one.
        if (oldHome.isEmpty()) qunsetenv("DORVANE_HOME");
        else qputenv("DORVANE_HOME", oldHome);
    }

    bool twins() const { return engine() != Engine::SQLite; }   // SQLite ignores the case of table names
    QStringList tables() const
    {
        QStringList t = {kVictim, kTable};
        if (twins()) t << QStringLiteral("Twin") << QStringLiteral("twin");
        return t;
    }
    // The test's own quoting, independent of the product's.
    QString q(const QString &name) const
    {
        // Example: a"b becomes "a""b" on PostgreSQL and SQLite, and g`h becomes `g``h` on MariaDB.
        if (engine() == Engine::MariaDB) return QLatin1Char('`') + QString(name).replace("`", "``") + QLatin1Char('`');
        return QLatin1Char('"') + QString(name).replace("\"", "\"\"") + QLatin1Char('"');
    }
    // An ID the server numbers, as the generated INSERT leaves it out.
    QString idType() const
    {
        // By engine: SERIAL on PostgreSQL, INTEGER PRIMARY KEY on SQLite, AUTO_INCREMENT on
        // MariaDB. In each case the ID after the seeded row is 2.
        return pick(QStringLiteral("SERIAL PRIMARY KEY"), QStringLiteral("INTEGER PRIMARY KEY"),
                    QStringLiteral("INTEGER AUTO_INCREMENT PRIMARY KEY"));
    }
    QString sqlType(const char *type) const
    {
        const QString t = QLatin1String(type);
        if (t == "text") return QStringLiteral("VARCHAR(60)");
        if (t == "int") return QStringLiteral("INTEGER");
        if (t == "bool") return QStringLiteral("BOOLEAN");
        // The audit columns are declared as timestamps; on MariaDB they are declared nullable
        // DATETIME so that an insert can leave the last-update time empty.
        return pick(QStringLiteral("TIMESTAMP"), QStringLiteral("TIMESTAMP"), QStringLiteral("DATETIME NULL"));
    }
    void drop(const QString &name)
    {
        // Errors are swallowed, so cleanup carries on past a table that cannot be dropped.
        try {
            conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + q(name));
        } catch (const db::Error &) {
        }
    }
    // A failing statement is recorded as a test failure showing its SQL and the server's message.
    // rowsOf then returns no rows, so one bad statement does not stop the rest of the test.
    QList<QStringList> rowsOf(const QString &sql)
    {
        try {
            return dvtest::rows(*conn, sql);
        } catch (const db::Error &e) {
            ADD_FAILURE() << str(sql) << "\n -> " << str(e.description());
        }
        return {};
    }
    void execute(const QString &sql)
    {
        try {
            conn->execute(sql);
        } catch (const db::Error &e) {
            ADD_FAILURE() << str(sql) << "\n -> " << str(e.description());
        }
    }
    // One value of the hostile table's row `id`.
    QString cell(int id, const QString &column)
    {
        const QList<QStringList> r = rowsOf(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                                .arg(q(column), q(kTable), q(kTable + "ID")).arg(id));
        // "<no row>" tells a missing row apart from any stored value.
        return r.isEmpty() ? QStringLiteral("<no row>") : r.first().value(0);
    }
    // Gives 0 when the count query fails, because value() falls back to defaults.
    int rowCount(const QString &table) { return rowsOf(QStringLiteral("SELECT COUNT(*) FROM ") + q(table)).value(0).value(0).toInt(); }
    // A boolean comes back as 1, -1 or true, depending on the engine.
    bool truthy(const QString &v) const { return v == "1" || v.compare("true", Qt::CaseInsensitive) == 0 || v == "-1"; }

    // The row the generated INSERT or UPDATE wrote holds every typed value in its own column.
    void expectTyped(int id)
    {
        for (const HostileColumn &c : kColumns) {
            if (c.stored.isEmpty()) continue;
            EXPECT_EQ(cell(id, c.name), c.stored) << "column " << str(c.name);
        }
        EXPECT_TRUE(truthy(cell(id, "Active"))) << str(cell(id, "Active"));
    }
    void expectSurvivors()
    {
        EXPECT_TRUE(ReadTableNames(*conn, kind).contains(kVictim));
        if (twins()) {
            EXPECT_EQ(rowsOf(QStringLiteral("SELECT %1 FROM %2").arg(q("Twin"), q("twin"))), QList<QStringList>{{"twin"}});
        }
    }
    // Evaluates generated lines; a failure names the lines.
    bool evaluate(VbEval &vb, const QString &lines)
    {
        try {
            vb.run(lines);
            return true;
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what() << "\nin:\n" << str(lines);
            return false;
        }
    }

    DbKind kind = DbKind::Other;
    QString sourceName;
    // Serves as DORVANE_HOME and also holds the generated project and the protected directories.
    QTemporaryDir home;
    QByteArray oldHome;
    QStringList listedTables;
    QString listedTable;
    std::unique_ptr<UserSource> source;
    TableDescription description;
};

// Records summary lines and standard-error text for the assertions; it never asks to cancel.
class NoEvents : public GenerationEvents {
public:
    void stepStarted(GenerationStep) override {}
    void stepFinished(GenerationStep, bool) override {}
    void summary(const QString &line, bool) override { lines << line; }
    bool cancelRequested() override { return false; }
    void standardError(const QString &text) override { errors << text; }
    QStringList lines, errors;
};

} // namespace

// Generates the VB project for the hostile table, load-checks every file, then lifts the
// statement-building lines out of the forms. It runs them in VbEval with hostile typed values and
// sends the results to the server.
TEST_P(GeneratedSql, VbProjectStatementsWriteTheRightRowAndLoad)
{
    if (!conn) return;
    const QString dir = home.filePath("project");
    VbProjectSettings settings;
    settings.projectName = "Hostile";
    settings.directory = dir;
    settings.tables = {listedTable};
    // The twin's form is generated as well, so that its INSERT can be checked to reach Twin only.
    if (twins()) settings.tables << ListedTableName("Twin", kind, false, false);
    settings.resourceDir = QStringLiteral(DORVANE_SOURCE_ASSETS "/vbproject");
    settings.forms.routine = RoutineOptions{CasePreference::None, kind};
    settings.widths = {4000, false};
    settings.protectedDirs = ProtectedDirectories{home.filePath("data"), home.filePath("programs"), home.filePath("home")};
    VbConnectionInfo connection;
    connection.dataSourceEntry = sourceName;
    NoEvents events;
    const GenerationResult r = WriteVbProject(*source, settings, connection, DesignTextWidth(), events);
    ASSERT_EQ(r.outcome, GenerationOutcome::Written) << str(r.message) << str(events.errors.join('\n'));
    EXPECT_TRUE(events.errors.isEmpty()) << str(events.errors.join('\n'));
    // The summary names the table by its own name.
    EXPECT_TRUE(events.lines.contains("Verifying Table: " + kTable + " adheres to required \"Database Rules\""))
        << str(events.lines.join('\n'));
    // Every form, module and project file has to pass the VB6 load checker.
    for (const QString &name : QDir(dir).entryList({"*.frm", "*.bas", "*.vbp"}, QDir::Files)) {
        const QList<vbcheck::Violation> v = vbcheck::CheckVbFile(name, fileText(QDir(dir).filePath(name)));
        EXPECT_TRUE(v.isEmpty()) << str(name) << ":\n" << vbcheck::Describe(v);
    }

    // Tid names the forms, and each routine column names its control. Column 0 is the ID.
    const RoutineTable rt = RoutineTableOf(description, settings.forms.routine);
    const QString Tid = rt.Tid;
    const QString edit = fileText(QDir(dir).filePath("frmEdit" + Tid + ".frm"));
    const QString grid = fileText(QDir(dir).filePath("frm" + Tid + ".frm"));
    const QString query = fileText(QDir(dir).filePath("frmSelect" + Tid + ".frm"));
    const QString module = fileText(QDir(dir).filePath("basModule1.bas"));
    ASSERT_FALSE(edit.isEmpty());
    ASSERT_FALSE(grid.isEmpty());

    VbEval vb;
    // If the module holds several lines that start "    Pad = ", the last one is kept.
    for (const QString &line : module.split("\r\n"))
        if (line.startsWith("    Pad = ")) vb.padStatement = line;
    ASSERT_FALSE(vb.padStatement.isEmpty());
    // What the user typed, in the controls of the edit form.
    for (int i = 1; i < rt.columns.size(); ++i) {
        const HostileColumn &c = kColumns.at(i - 1);
        const QString control = rt.columns.at(i).control();
        if (!control.isEmpty()) vb.set(control, c.typed);
    }
    // The grid form's current-ID variable, addressed with its form prefix as the edit form refers
    // to it.
    const QString mlng = "frm" + Tid + ".mlng" + rt.IDv;

    // Add: the prep lines, then the INSERT.
    const QStringList ok = procedure(edit, "Private Sub cmdOK_Click()");
    ASSERT_FALSE(ok.isEmpty());
    // The preparation lines run before both the INSERT and the UPDATE, so they are run again after
    // the controls change.
    const QStringList prep = between(ok, "OpenDb", "If gAddMode = True Then");
    ASSERT_TRUE(evaluate(vb, onlyAssignments(prep)));
    const QStringList insert = between(ok, "If gAddMode = True Then", "gDb.Execute");
    ASSERT_TRUE(evaluate(vb, onlyAssignments(insert)));
    execute(vb.get("strSQL"));
    // The seeded row holds ID 1, so the generated INSERT must have made ID 2.
    const int id = rowsOf(QStringLiteral("SELECT MAX(%1) FROM %2").arg(q(kTable + "ID"), q(kTable))).value(0).value(0).toInt();
    ASSERT_EQ(id, 2) << str(vb.get("strSQL"));
    expectTyped(id);
    // An insert sets the creation time from Now and leaves the last-update time NULL.
    EXPECT_TRUE(cell(id, "DateTimeCreated").startsWith("2024-05-06")) << str(cell(id, "DateTimeCreated"));
    EXPECT_EQ(cell(id, "DateTimeLastUpdated"), "<null>");

    // The grid form's AddGridRow reads the new ID back.
    {
        const QStringList add = procedure(grid, "Sub AddGridRow()");
        const QString maxLine = onlyAssignments(add, "strSQL = \"SELECT MAX(");
        ASSERT_TRUE(evaluate(vb, maxLine));
        EXPECT_EQ(rowsOf(vb.get("strSQL")).value(0).value(0), "2") << str(vb.get("strSQL"));
    }

    // Edit: the UPDATE of row 1 with new values; the creation time stays.
    vb.set(mlng, "1");
    for (int i = 1; i < rt.columns.size(); ++i)
        if (kColumns.at(i - 1).name == "from") vb.set(rt.columns.at(i).control(), "changed");
    ASSERT_TRUE(evaluate(vb, onlyAssignments(prep)));
    // The UPDATE branch follows the first line that starts with Else in cmdOK_Click.
    const QStringList update = between(ok, "Else", "gDb.Execute");
    ASSERT_TRUE(evaluate(vb, onlyAssignments(update)));
    execute(vb.get("strSQL"));
    EXPECT_EQ(cell(1, "from"), "changed");
    EXPECT_EQ(cell(1, kTable), kColumns.first().stored);
    EXPECT_TRUE(cell(1, "DateTimeCreated").startsWith("2020-01-01")) << str(cell(1, "DateTimeCreated"));
    EXPECT_TRUE(cell(1, "DateTimeLastUpdated").startsWith("2024-05-06")) << str(cell(1, "DateTimeLastUpdated"));
    // Row 2 still holding its typed value proves the UPDATE's WHERE picked row 1 alone.
    EXPECT_EQ(cell(2, "from"), "f'rom") << "only row 1 changed";

    // The edit form loads row 2 by its ID.
    {
        vb.set(mlng, "2");
        // value(1) is the description column, since the table is created with its ID first and the
        // description column second.
        const QStringList load = between(procedure(edit, "Private Sub Form_Load()"), "If gAddMode = True Then", "gRS.Open");
        ASSERT_TRUE(evaluate(vb, onlyAssignments(load, "strSQL")));
        const QList<QStringList> got = rowsOf(vb.get("strSQL"));
        ASSERT_EQ(got.size(), 1) << str(vb.get("strSQL"));
        EXPECT_EQ(got.first().value(1), kColumns.first().stored);
        // The field name a"b must appear with its quote doubled inside the VB string.
        EXPECT_TRUE(edit.contains("gRS(\"a\"\"b\")")) << "fields are read by their own names";
    }

    // The grid reads both rows; the query form's filters each find row 2.
    const QStringList fill = between(procedure(grid, "Public Sub FillGrid()"), "OpenDb", "gRS.Open");
    vb.set("gstr" + Tid + "Where", "");
    ASSERT_TRUE(evaluate(vb, fill.join("\r\n")));
    EXPECT_EQ(rowsOf(vb.get("strSQL")).size(), 2) << str(vb.get("strSQL"));
    {
        QStringList conditions;
        // The query form's filter lines, one per searchable column, each of which appends a
        // condition on alias a.
        for (const QString &line : query.split("\r\n"))
            if (line.trimmed().startsWith("strWhere = strWhere & \"a.")) conditions << line.trimmed();
        EXPECT_GE(conditions.size(), 8);
        for (int i = 1; i < rt.columns.size(); ++i) {
            const QString control = rt.columns.at(i).control();
            // A part before any backslash: LIKE reads a backslash as its escape on some kinds.
            if (!control.isEmpty()) vb.set(control, kColumns.at(i - 1).typed.section(QLatin1Char('\\'), 0, 0));
        }
        for (const QString &condition : conditions) {
            SCOPED_TRACE(str(condition));
            // The list form waits for a comma the typed text does not hold; the audit columns
            // are not typed into.
            if (condition.contains(" IN (") || condition.contains("DateTime")) continue;
            vb.set("strWhere", "");
            // A condition the evaluator cannot run has already been reported by evaluate, and the
            // loop moves on to the next.
            if (!evaluate(vb, condition)) continue;
            vb.set("gstr" + Tid + "Where", vb.get("strWhere"));
            ASSERT_TRUE(evaluate(vb, fill.join("\r\n")));
            const QList<QStringList> got = rowsOf(vb.get("strSQL"));
            // Like '%…%' on a text column finds row 2; the number and Yes/No columns row 2 too.
            bool found = false;
            // The first selected value of each row is taken as the ID.
            for (const QStringList &row : got) found = found || row.value(0) == "2";
            EXPECT_TRUE(found) << str(vb.get("strSQL"));
        }
    }

    // Delete: row 2 only.
    {
        const QStringList del = procedure(grid, "Private Sub cmdDelete_Click()");
        // The delete procedure refers to its own variable, so it is set without the form prefix
        // here.
        vb.set("mlng" + rt.IDv, "2");
        ASSERT_TRUE(evaluate(vb, onlyAssignments(del, "strSQL")));
        execute(vb.get("strSQL"));
        EXPECT_EQ(rowCount(kTable), 1);
        EXPECT_EQ(cell(1, "from"), "changed");
    }

    // Select By Description: a description no row holds is added, then found.
    {
        RoutineOptions options{CasePreference::None, kind};
        const QString routine = RoutineText(RoutineKind::SelectByDescription, description, options);
        const QStringList lines = routine.split("\r\n");
        // The description holds a backslash, a quote and trailing SQL. The lookup must treat all
        // of it as plain text.
        vb.set("strDescFieldValue", "new\\' OR 1=1 #");
        QStringList lookup, add;
        // The first three strSQL lines build the lookup query; the lines after them build the
        // insert, whose first two lines are run below.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString t = lines.at(i).trimmed();
            if (!t.startsWith("strSQL")) continue;
            (lookup.size() < 3 ? lookup : add) << t;
        }
        ASSERT_EQ(lookup.size(), 3) << str(routine);
        ASSERT_TRUE(evaluate(vb, lookup.join("\r\n")));
        // No row matches before the insert and exactly one after it, so the lookup compares
        // against the whole typed value.
        EXPECT_TRUE(rowsOf(vb.get("strSQL")).isEmpty()) << str(vb.get("strSQL"));
        ASSERT_TRUE(evaluate(vb, add.mid(0, 2).join("\r\n")));
        execute(vb.get("strSQL"));
        ASSERT_TRUE(evaluate(vb, lookup.join("\r\n")));
        EXPECT_EQ(rowsOf(vb.get("strSQL")).size(), 1) << str(vb.get("strSQL"));
        // The ID is read back by the table's name plus ID, written as a VB string.
        EXPECT_TRUE(routine.contains("gRS(\"" + wb::InVbString(kTable + "ID") + "\")")) << str(routine);
    }

    // The table that differs from its twin only in letter case gets the row, the twin none.
    if (twins()) {
        const QString twinEdit = fileText(QDir(dir).filePath("frmEditTwin.frm"));
        const QStringList twinOk = procedure(twinEdit, "Private Sub cmdOK_Click()");
        VbEval t;
        t.padStatement = vb.padStatement;
        t.set("txtTwin", "added");
        ASSERT_TRUE(evaluate(t, onlyAssignments(between(twinOk, "OpenDb", "If gAddMode = True Then"))));
        ASSERT_TRUE(evaluate(t, onlyAssignments(between(twinOk, "If gAddMode = True Then", "gDb.Execute"))));
        execute(t.get("strSQL"));
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(q("Twin"), q("Twin"), q("TwinID"))),
                  (QList<QStringList>{{"Twin"}, {"added"}}));
    }
    expectSurvivors();
}

// Builds the save, edit and list pages, checks them against the page rules, then runs their
// SQL-building VBScript in VbEval and sends it to the server.
TEST_P(GeneratedSql, AspPagesStatementsWriteTheRightRowAndKeepTheRules)
{
    if (!conn) return;
    web::AspOptions options;
    options.routine = RoutineOptions{CasePreference::None, kind};
    options.connection.kind = kind;
    options.connection.dataSource = sourceName;
    const QString save = web::ASPSavePage(description, options);
    const QString editPage = web::ASPEditPage(description, options);
    const QString list = web::ASPListPage(description, options);
    // Links and form targets on the pages may point only to these names.
    const QStringList pages = {web::kAspMainPageName, web::AspListPageName(description.table),
                               web::AspEditPageName(description.table), web::AspSavePageName(description.table),
                               web::kAspLoginFileName};
    for (const QString &page : {save, editPage, list}) EXPECT_EQ(web::test::AspRuleProblems(page, pages), QStringList());
    // Titles show the table's own name, never its quoted form.
    EXPECT_TRUE(save.contains("<title>" + web::HtmlText(PutSpacesInLabels(kTable)) + "</title>")) << str(save.left(400));
    // The audit columns get no input on the edit page.
    EXPECT_FALSE(editPage.contains("txtDateTimeCreated"));
    EXPECT_FALSE(editPage.contains("txtDateTimeLastUpdated"));
    const QString html = web::HTMLFormPage(description);
    EXPECT_FALSE(html.contains("DateTimeCreated"));
    EXPECT_FALSE(html.contains("DateTimeLastUpdated"));

    const RoutineTable rt = RoutineTableOf(description, options.routine);
    VbEval vbs;
    // The save page carries its own Pad, which the statements evaluated below call.
    for (const QString &line : save.split("\r\n"))
        if (line.startsWith("    Pad = ")) vbs.padStatement = line;
    ASSERT_FALSE(vbs.padStatement.isEmpty());
    for (int i = 1; i < rt.columns.size(); ++i) {
        const HostileColumn &c = kColumns.at(i - 1);
        // Each edit field is named txt followed by the column's Cu, and receives the typed value
        // of its column.
        vbs.set("txt" + rt.columns.at(i).Cu, c.typed);
    }
    const QStringList saveLines = save.split("\r\n");
    // The preparation code sets the values that the INSERT and UPDATE below read.
    const QString prep = web::ASPSavePrep(description, options);
    ASSERT_TRUE(evaluate(vbs, prep));

    // Add.
    const QString insert = onlyAssignments(between(saveLines, "If RS.EOF Then", "'Response.write(strSQL)"), "strSQL");
    ASSERT_TRUE(evaluate(vbs, insert));
    execute(vbs.get("strSQL"));
    EXPECT_EQ(rowCount(kTable), 2) << str(vbs.get("strSQL"));
    expectTyped(2);
    EXPECT_TRUE(cell(2, "DateTimeCreated").startsWith("2024-05-06")) << str(cell(2, "DateTimeCreated"));

    // The duplicate check finds it.
    ASSERT_TRUE(evaluate(vbs, web::ASPDuplicateCheck(description, options).replace('\t', "")));
    EXPECT_EQ(rowsOf(vbs.get("strSQL")).size(), 1) << str(vbs.get("strSQL"));

    // Edit row 1: the creation time stays, the update time is set.
    vbs.set("mlng" + rt.columns.at(0).Cu, "1");
    ASSERT_TRUE(evaluate(vbs, web::ASPUpdateStatement(description, options)));
    execute(vbs.get("strSQL"));
    expectTyped(1);
    EXPECT_TRUE(cell(1, "DateTimeCreated").startsWith("2020-01-01")) << str(cell(1, "DateTimeCreated"));
    EXPECT_TRUE(cell(1, "DateTimeLastUpdated").startsWith("2024-05-06")) << str(cell(1, "DateTimeLastUpdated"));

    // The edit page reads row 2; the listing page both rows.
    vbs.set("mlng" + rt.columns.at(0).Cu, "2");
    ASSERT_TRUE(evaluate(vbs, onlyAssignments(between(editPage.split("\r\n"), "If OpMode = \"e\" Then", "Set gRS"), "strSQL")));
    EXPECT_EQ(rowsOf(vbs.get("strSQL")).size(), 1) << str(vbs.get("strSQL"));
    ASSERT_TRUE(evaluate(vbs, web::ASPListQuery(description, options)));
    EXPECT_EQ(rowsOf(vbs.get("strSQL")).size(), 2) << str(vbs.get("strSQL"));

    // Delete row 2.
    ASSERT_TRUE(evaluate(vbs, onlyAssignments(saveLines.filter("strSQL = \"DELETE"), "strSQL")));
    execute(vbs.get("strSQL"));
    EXPECT_EQ(rowCount(kTable), 1);
    expectSurvivors();
}

DV_BACKENDS(GeneratedSql);
