/*
 * Checks Visual Basic 6 text for problems that would stop it loading or compiling, and returns
 * them as Violation records. CheckVbFile picks the kind from the file name, and CheckVbText runs a
 * fresh Checker whose run normalizes line endings, flags long lines, then takes either the project
 * path or the source path. For a form, checkDesigner walks the Begin … End tree and finishDesigner
 * fills m_controlNames, which the later event-procedure and reference checks consult, so the
 * designer pass must come before checkCode. checkCode reads joined, string-emptied statements and
 * keeps a stack of open blocks.
 */
#include "VbLoadCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace vbcheck {

namespace {

// Lengths are counted in characters after CRLF is turned into LF, so a line of 1024 characters is
// reported and one of 1023 is not.
constexpr int kMaxLine = 1023;
constexpr int kMaxName = 40;

// A name must be 1 to 40 characters, start with a letter and contain only letters, digits and
// underscores: "txt_Name" passes, while "2nd" and "my-table" fail. QChar's letter test also
// accepts non-ASCII letters.
bool validIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > kMaxName || !name.at(0).isLetter()) return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return false;
    return true;
}

// One Begin block of the designer: name is the second word of the Begin line, and line is 1-based.
struct Control {
    QString name;
    int line = 0;
    int index = -1;   // control array index, -1 for none
};

class Checker {
public:
    explicit Checker(VbFileKind kind) : m_kind(kind) {}

    QList<Violation> run(const QString &text)
    {
        QString normal = text;
        // Without this, every line of a CRLF file would keep a trailing carriage return, which
        // would count toward the length limit and spoil whole-line matches such as "End".
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_lines = normal.split(QLatin1Char('\n'));
        // A final newline leaves an empty last piece, which is dropped so that "a\nb\n" gives two
        // lines, not three.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty()) m_lines.removeLast();
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_lines.at(i).size() > kMaxLine)
                add(i + 1, "line-length", QStringLiteral("line of %1 characters").arg(m_lines.at(i).size()));
        // Project files have no designer or code part, so only the key=value checks apply.
        if (m_kind == VbFileKind::Project) {
            checkProject();
            return m_out;
        }
        int codeStart = 0;
        // A form's code begins after its designer block; a module's code begins at the first line.
        if (m_kind == VbFileKind::Form) codeStart = checkDesigner();
        checkCode(codeStart);
        return m_out;
    }

private:
    void add(int line, const char *rule, const QString &message)
    {
        m_out.append({line, QString::fromLatin1(rule), message});
    }

    // The designer part: nested Begin … End blocks up to the form's own End. Returns the index of
    // the first line after it.
    int checkDesigner()
    {
        // "Begin VB.Form frmMain" captures "VB.Form" and "frmMain"; the type must be dotted, so
        // "Begin Foo bar" is reported as malformed.
        static const QRegularExpression begin(QStringLiteral("^\\s*Begin\\s+([A-Za-z_][\\w]*\\.[A-Za-z_]\\w*)\\s+(\\S+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression index(QStringLiteral("^\\s*Index\\s*=\\s*(-?\\d+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        // Entries index m_controls for control blocks and are -1 for BeginProperty; the stack
        // depth is the nesting depth.
        QList<int> stack;   // indexes into m_controls, -1 for a BeginProperty block
        bool started = false;
        int i = 0;
        // Lines before the first Begin, such as a VERSION header, match no branch and are skipped.
        for (; i < m_lines.size(); ++i) {
            const QString line = m_lines.at(i).trimmed();
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            if (word.compare(QLatin1String("BeginProperty"), Qt::CaseInsensitive) == 0) {
                stack.append(-1);
            } else if (word.compare(QLatin1String("EndProperty"), Qt::CaseInsensitive) == 0) {
                if (stack.isEmpty() || stack.last() != -1) add(i + 1, "begin-end", QStringLiteral("EndProperty without BeginProperty"));
                else stack.removeLast();
            } else if (word.compare(QLatin1String("Begin"), Qt::CaseInsensitive) == 0) {
                const QRegularExpressionMatch m = begin.match(line);
                if (!m.hasMatch()) {
                    add(i + 1, "begin-end", QStringLiteral("malformed Begin line: ") + line);
                    // Pushing -1 keeps the nesting aligned so that the malformed block's End still
                    // pops an entry; that End is then also reported as closing a BeginProperty.
                    stack.append(-1);
                    continue;
                }
                if (started && stack.isEmpty()) {
                    add(i + 1, "begin-end", QStringLiteral("a second form block"));
                }
                started = true;
                m_controls.append({m.captured(2), i + 1, -1});
                stack.append(int(m_controls.size()) - 1);
            } else if (line.compare(QLatin1String("End"), Qt::CaseInsensitive) == 0) {
                if (stack.isEmpty()) {
                    add(i + 1, "begin-end", QStringLiteral("End without Begin"));
                } else {
                    if (stack.last() == -1) add(i + 1, "begin-end", QStringLiteral("End closing a BeginProperty"));
                    stack.removeLast();
                    // The first return to depth zero ends the designer, and the code part starts
                    // on the line after this End.
                    if (stack.isEmpty()) return finishDesigner(i + 1);
                }
            } else if (!stack.isEmpty() && stack.last() >= 0) {
                const QRegularExpressionMatch m = index.match(line);
                if (m.hasMatch()) m_controls[stack.last()].index = m.captured(1).toInt();
            } else if (started && stack.isEmpty() && !line.isEmpty()) {
                break;
            }
        }
        if (!started) add(0, "begin-end", QStringLiteral("no form block"));
        // Only real controls left open are reported; open BeginProperty or malformed entries stay
        // silent.
        for (int open : stack)
            if (open >= 0) add(m_controls.at(open).line, "begin-end", QStringLiteral("Begin %1 is never closed").arg(m_controls.at(open).name));
        return finishDesigner(i);
    }

    // The outermost Begin is the form itself: it is taken out of m_controls so the form name is
    // never checked or matched as a control. Names are grouped and stored in lower case, so
    // duplicates and later lookups ignore case.
    int finishDesigner(int next)
    {
        if (!m_controls.isEmpty()) {
            m_formName = m_controls.first().name;
            m_controls.removeFirst();
        }
        QHash<QString, QList<Control>> byName;
        for (const Control &c : m_controls) {
            if (!validIdentifier(c.name))
                add(c.line, "control-name", QStringLiteral("invalid control name \"%1\"").arg(c.name));
            byName[c.name.toLower()].append(c);
            m_controlNames.insert(c.name.toLower());
        }
        // QHash iteration order is unspecified, so duplicate reports for different names may come
        // out in any order.
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            // Members of a control array share a name; each needs its own Index. The first of a
            // name is the original, later ones are reported.
            bool array = it->first().index >= 0;
            QSet<int> indexes = {it->first().index};
            for (qsizetype k = 1; k < it->size(); ++k) {
                const Control &c = it->at(k);
                // Example: three controls named "cmd" with Index 0, 1 and 1 give one report, for
                // the third; if the first has no Index, every later one is reported.
                if (!array || c.index < 0 || indexes.contains(c.index))
                    add(c.line, "duplicate-control", QStringLiteral("control name \"%1\" used again").arg(c.name));
                indexes.insert(c.index);
            }
        }
        return next;
    }

    // Statements of the code part: continuation lines joined, strings emptied, comments dropped,
    // split at colons.
    struct Statement {
        int line;
        QString text;
    };

    // String contents are removed but the quotes kept, so colons and apostrophes inside literals
    // neither split statements nor start comments: x = "a:b's" ' note becomes x = "".
    static QString stripped(const QString &line)
    {
        QString out;
        bool inString = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('"')) {
                inString = !inString;
                out += c;
            } else if (inString) {
                continue;
            } else if (c == QLatin1Char('\'')) {
                break;
            } else {
                out += c;
            }
        }
        return out;
    }

    // A line ending in " _" is joined to the next with the underscore dropped, so "a = 1 + _"
    // followed by "2" gives "a = 1 + 2", numbered by its first physical line.
    QList<Statement> statements(int from) const
    {
        QList<Statement> out;
        QString pending;
        int pendingLine = 0;
        for (int i = from; i < m_lines.size(); ++i) {
            QString text = stripped(m_lines.at(i));
            // The line number is taken only when a new statement starts, so continuation lines do
            // not move it.
            if (pending.isEmpty()) pendingLine = i + 1;
            if (text.endsWith(QLatin1String(" _"))) {
                pending += text.chopped(1);
                continue;
            }
            text = pending + text;
            pending.clear();
            for (const QString &part : text.split(QLatin1Char(':'))) {
                const QString s = part.trimmed();
                // Empty pieces, for example after a label's colon, and Rem comments produce no
                // statement.
                if (s.isEmpty() || s.startsWith(QLatin1String("Rem "), Qt::CaseInsensitive)) continue;
                out.append({pendingLine, s});
            }
        }
        return out;
    }

    enum class Block { Procedure, If, For, Do, While, With, Select, Type };

    // Used only to word messages; the final return is reached only by a value outside the enum.
    static const char *blockName(Block b)
    {
        switch (b) {
        case Block::Procedure: return "procedure";
        case Block::If: return "If";
        case Block::For: return "For";
        case Block::Do: return "Do";
        case Block::While: return "While";
        case Block::With: return "With";
        case Block::Select: return "Select Case";
        case Block::Type: return "Type";
        }
        return "";
    }

    struct Open {
        Block block;
        int line;
    };

    // Closes the innermost block of kind `block`; blocks opened inside it are reported unclosed.
    void close(QList<Open> &stack, Block block, int line, const QString &closer)
    {
        for (qsizetype i = stack.size() - 1; i >= 0; --i) {
            if (stack.at(i).block != block) continue;
            for (qsizetype j = stack.size() - 1; j > i; --j)
                add(stack.at(j).line, "block", QStringLiteral("%1 not closed before %2").arg(QLatin1String(blockName(stack.at(j).block)), closer));
            stack.resize(i);
            return;
        }
        add(line, "block", closer + QStringLiteral(" without ") + QLatin1String(blockName(block)));
    }

    // A procedure start clears the stack, so a Procedure entry can only ever sit at the bottom.
    static bool inProcedure(const QList<Open> &stack) { return !stack.isEmpty() && stack.first().block == Block::Procedure; }

    void checkCode(int from)
    {
        // "Private Sub cmdOK_Click()" captures the kind "Sub" and the name "cmdOK_Click".
        static const QRegularExpression procedure(
            QStringLiteral("^(?:(?:Public|Private|Friend|Global)\\s+)?(?:Static\\s+)?(Sub|Function|Property\\s+(?:Get|Let|Set))\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        // Statements allowed outside procedures; anything else there is reported by the loop
        // below.
        static const QRegularExpression declaration(
            QStringLiteral("^(Dim|Public|Private|Global|Const|Declare|Option|Attribute|Implements|Event|Enum|End\\s+Enum|Def\\w+)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression typeStart(QStringLiteral("^(?:(?:Public|Private)\\s+)?Type\\s+\\w+"),
                                                  QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression endProcedure(QStringLiteral("^End\\s+(Sub|Function|Property)\\b"),
                                                     QRegularExpression::CaseInsensitiveOption);
        // Literals and comments are checked on the raw lines, because statements() has already
        // emptied strings and cut comments.
        for (int i = from; i < m_lines.size(); ++i) checkLiteralsAndComments(i);
        QList<Open> stack;
        QHash<QString, int> procedures;
        for (const Statement &st : statements(from)) {
            checkDeclaration(st);
            const QString &s = st.text;
            const QString first = s.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
            // The first two words, lowercased with spacing collapsed, so that "End   If" compares
            // equal to "end if".
            const QString two = s.section(QLatin1Char(' '), 0, 1, QString::SectionSkipEmpty).toLower().simplified();
            const QRegularExpressionMatch proc = procedure.match(s);
            if (proc.hasMatch()) {
                // Blocks still open at a new procedure are reported once and discarded, so one
                // missing End Sub does not cascade through the rest of the file.
                if (!stack.isEmpty())
                    add(st.line, "block", QStringLiteral("procedure %1 starts inside another block").arg(proc.captured(2)));
                stack.clear();
                stack.append({Block::Procedure, st.line});
                const QString kind = proc.captured(1).simplified().toLower();
                // Property kinds keep their kind in the key, so a Get and a Let of one name can
                // coexist, while Sub and Function share an empty prefix: "Sub Foo" and "Function
                // foo" both give the key " foo" and collide.
                const QString key = (kind.startsWith(QLatin1String("property")) ? kind : QString()) + QLatin1Char(' ') + proc.captured(2).toLower();
                if (procedures.contains(key))
                    add(st.line, "duplicate-procedure", QStringLiteral("procedure %1 already defined on line %2").arg(proc.captured(2)).arg(procedures.value(key)));
                procedures.insert(key, st.line);
                checkEventProcedure(proc.captured(2), st.line);
                continue;
            }
            // The Procedure entry is at the bottom, so closing it reports every block still open
            // inside the procedure.
            if (endProcedure.match(s).hasMatch()) {
                close(stack, Block::Procedure, st.line, s);
                continue;
            }
            if (!inProcedure(stack)) {
                // Members of a Type block are skipped until its End Type.
                if (!stack.isEmpty() && stack.last().block == Block::Type) {
                    if (two == QLatin1String("end type")) stack.removeLast();
                    continue;
                }
                if (typeStart.match(s).hasMatch()) {
                    stack.append({Block::Type, st.line});
                    continue;
                }
                if (!declaration.match(s).hasMatch())
                    add(st.line, "block", QStringLiteral("statement outside a procedure: ") + s);
                continue;
            }
            checkStatement(stack, st, first, two);
            // Only forms have controls to check references against.
            if (m_kind == VbFileKind::Form) checkReferences(s, st.line);
        }
        // Whatever is still open at the end of the file is reported where it was opened.
        for (const Open &o : stack)
            add(o.line, "block", QStringLiteral("%1 is never closed").arg(QLatin1String(blockName(o.block))));
    }

    static bool nameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    // A string literal that touches a name ("SELECT "Order Details"ID ", gRS("say"hi")) is a
    // syntax error; a comment that starts straight after a name means the name held an
    // apostrophe and the rest of the line is lost (mlngo'brienID). Generated code writes neither.
    void checkLiteralsAndComments(int index)
    {
        const QString &line = m_lines.at(index);
        bool inString = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (inString) {
                if (c != QLatin1Char('"')) continue;
                // A doubled quote is an escaped quote inside the literal and does not end it.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    ++i;
                    continue;
                }
                inString = false;
                if (i + 1 < line.size() && nameChar(line.at(i + 1)))
                    add(index + 1, "literal", QStringLiteral("a name follows a string literal: ") + line.trimmed());
            } else if (c == QLatin1Char('"')) {
                if (i > 0 && nameChar(line.at(i - 1)))
                    add(index + 1, "literal", QStringLiteral("a string literal follows a name: ") + line.trimmed());
                inString = true;
            } else if (c == QLatin1Char('\'')) {
                if (i > 0 && nameChar(line.at(i - 1)))
                    add(index + 1, "literal", QStringLiteral("a comment starts inside a name: ") + line.trimmed());
                // The rest of the line is a comment, so there is nothing more to scan.
                return;
            }
        }
    }

    // Every variable a declaration names is an identifier: "Public mlngOrder DetailsID as Double"
    // and "Public mlngmy-tableID" do not load.
    void checkDeclaration(const Statement &st)
    {
        // The lookahead leaves out lines that declare procedures, constants, types and the like;
        // "Dim x As Integer" captures "x As Integer".
        static const QRegularExpression head(
            QStringLiteral("^(?:Dim|Public|Private|Global|Static)\\s+(?!(?:Sub|Function|Property|Const|Declare|Type|Enum|Event|"
                           "Static|Sub|WithEvents)\\b)(.*)$"),
            QRegularExpression::CaseInsensitiveOption);
        // Accepts forms such as "arr(1 To 10) As String", "s As String * 20" and "rs As New
        // ADODB.Recordset": at most one dotted qualifier, and no type-suffix characters.
        static const QRegularExpression item(
            QStringLiteral("^([A-Za-z]\\w*)(?:\\s*\\([\\w\\s,]*\\))?(?:\\s+As\\s+(?:New\\s+)?[A-Za-z]\\w*(?:\\.\\w+)?"
                           "(?:\\s*\\*\\s*\\d+)?)?$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(st.text);
        if (!m.hasMatch()) return;
        // Items split at commas outside parentheses.
        QStringList items;
        QString current;
        int depth = 0;
        // Counting parentheses keeps commas inside bounds together, so "a(1, 2), b" gives the
        // items "a(1, 2)" and "b".
        for (QChar c : m.captured(1)) {
            if (c == QLatin1Char('(')) ++depth;
            if (c == QLatin1Char(')')) --depth;
            if (c == QLatin1Char(',') && depth == 0) {
                items << current.trimmed();
                current.clear();
            } else {
                current += c;
            }
        }
        items << current.trimmed();
        for (const QString &it : items)
            if (!item.match(it).hasMatch() || it.section(QLatin1Char('('), 0, 0).section(QLatin1Char(' '), 0, 0).size() > 255)
                add(st.line, "declaration", QStringLiteral("not a variable declaration: ") + st.text);
    }

    void checkStatement(QList<Open> &stack, const Statement &st, const QString &first, const QString &two)
    {
        const QString &s = st.text;
        // An empty stack yields Type, a kind that is neither If nor Select, so ElseIf, Else or
        // Case outside any block is reported.
        const auto top = [&stack]() { return stack.isEmpty() ? Block::Type : stack.last().block; };
        if (first == QLatin1String("if")) {
            // A block If ends in Then; anything after Then makes it a one-line If.
            if (s.endsWith(QLatin1String(" Then"), Qt::CaseInsensitive)) stack.append({Block::If, st.line});
        } else if (first == QLatin1String("elseif") || first == QLatin1String("else")) {
            if (top() != Block::If) add(st.line, "block", s.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" without If"));
        } else if (two == QLatin1String("end if")) {
            close(stack, Block::If, st.line, QStringLiteral("End If"));
        } else if (first == QLatin1String("for")) {
            stack.append({Block::For, st.line});
        } else if (first == QLatin1String("next")) {
            // "Next j, i" counts two counters and closes two For blocks; a bare "Next" closes one.
            const int count = qMax(1, int(s.mid(4).split(QLatin1Char(','), Qt::SkipEmptyParts).size()));
            for (int k = 0; k < count; ++k) close(stack, Block::For, st.line, QStringLiteral("Next"));
        } else if (first == QLatin1String("do")) {
            stack.append({Block::Do, st.line});
        } else if (first == QLatin1String("loop")) {
            close(stack, Block::Do, st.line, QStringLiteral("Loop"));
        } else if (first == QLatin1String("while")) {
            stack.append({Block::While, st.line});
        } else if (first == QLatin1String("wend")) {
            close(stack, Block::While, st.line, QStringLiteral("Wend"));
        } else if (first == QLatin1String("with")) {
            stack.append({Block::With, st.line});
        } else if (two == QLatin1String("end with")) {
            close(stack, Block::With, st.line, QStringLiteral("End With"));
        } else if (two == QLatin1String("select case")) {
            stack.append({Block::Select, st.line});
        } else if (first == QLatin1String("case")) {
            if (top() != Block::Select) add(st.line, "block", QStringLiteral("Case without Select Case"));
        } else if (two == QLatin1String("end select")) {
            close(stack, Block::Select, st.line, QStringLiteral("End Select"));
        }
    }

    // Names that by the naming conventions can only be controls of the form.
    static bool looksLikeControl(const QString &name)
    {
        // Case-sensitive: "txtName" and "MSFlexGrid1" match, while "TxtName" does not.
        static const QRegularExpression pattern(
            QStringLiteral("^(txt|cbo|chk|lbl|cmd|opt|lst|fra|pic|tmr|mnu|img)\\w+$|^MSFlexGrid\\d*$"));
        return pattern.match(name).hasMatch();
    }

    void checkEventProcedure(const QString &name, int line)
    {
        static const QSet<QString> events = {
            QStringLiteral("click"), QStringLiteral("dblclick"), QStringLiteral("change"), QStringLiteral("keydown"),
            QStringLiteral("keyup"), QStringLiteral("keypress"), QStringLiteral("mousedown"), QStringLiteral("mouseup"),
            QStringLiteral("mousemove"), QStringLiteral("gotfocus"), QStringLiteral("lostfocus"), QStringLiteral("selchange"),
            QStringLiteral("validate"), QStringLiteral("scroll"), QStringLiteral("timer"), QStringLiteral("rowcolchange"),
            QStringLiteral("entercell"), QStringLiteral("leavecell"), QStringLiteral("dragdrop"), QStringLiteral("dragover"),
            QStringLiteral("resize"), QStringLiteral("load"), QStringLiteral("unload"), QStringLiteral("activate"),
            QStringLiteral("deactivate"), QStringLiteral("initialize"), QStringLiteral("terminate"),
            QStringLiteral("queryunload"), QStringLiteral("paint")};
        if (m_kind != VbFileKind::Form) return;
        // The split is at the last underscore: "cmdOK_Click" names the control "cmdOK", and
        // "txt_Name_Change" names "txt_Name". Names without an underscore, or with only a leading
        // one, are not event procedures.
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        if (cut <= 0 || !events.contains(name.mid(cut + 1).toLower())) return;
        const QString object = name.left(cut);
        if (object.compare(QLatin1String("Form"), Qt::CaseInsensitive) == 0) return;
        if (!m_controlNames.contains(object.toLower()))
            add(line, "missing-control", QStringLiteral("event procedure %1 for a control not on the form").arg(name));
    }

    void checkReferences(const QString &statement, int line)
    {
        // A name not preceded by a word character or dot, optionally indexed with "(n)", then a
        // dot and a letter: "cmdGo(2).Enabled" gives cmdGo, while in "Me.txtName.Text" only Me is
        // taken.
        static const QRegularExpression reference(QStringLiteral("(?<![\\w.])([A-Za-z]\\w*)\\s*(?:\\(\\s*\\d+\\s*\\))?\\.(?=[A-Za-z])"));
        for (auto it = reference.globalMatch(statement); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (looksLikeControl(name) && !m_controlNames.contains(name.toLower()))
                add(line, "missing-control", QStringLiteral("%1 is not a control of the form").arg(name));
        }
    }

    // Blank lines and [section] headers are skipped, every other line must contain '=', and Form,
    // Module and Class entries are checked for repeats case-insensitively; a Module value such as
    // "Main; Main.bas" must start with a valid name.
    void checkProject()
    {
        static const QRegularExpression member(QStringLiteral("^(Form|Module|Class)=(.*)$"), QRegularExpression::CaseInsensitiveOption);
        QSet<QString> seen;
        for (int i = 0; i < m_lines.size(); ++i) {
            const QString line = m_lines.at(i).trimmed();
            if (line.isEmpty() || (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))) continue;
            if (!line.contains(QLatin1Char('='))) {
                add(i + 1, "project", QStringLiteral("not a key=value line: ") + line);
                continue;
            }
            const QRegularExpressionMatch m = member.match(line);
            if (!m.hasMatch()) continue;
            const QString value = m.captured(2).trimmed();
            if (m.captured(1).compare(QLatin1String("Module"), Qt::CaseInsensitive) == 0) {
                const QString name = value.section(QLatin1Char(';'), 0, 0).trimmed();
                if (!validIdentifier(name)) add(i + 1, "project", QStringLiteral("invalid module name \"%1\"").arg(name));
            }
            // The key joins kind and whole value, so the same file listed as both Form and Class
            // is not a repeat.
            const QString key = m.captured(1).toLower() + QLatin1Char('=') + value.toLower();
            if (seen.contains(key)) add(i + 1, "project", QStringLiteral("listed twice: ") + line);
            seen.insert(key);
        }
    }

    VbFileKind m_kind;
    QStringList m_lines;
    QList<Violation> m_out;
    QList<Control> m_controls;
    QString m_formName;
    // Lowercased control names filled by finishDesigner; it stays empty for modules.
    QSet<QString> m_controlNames;
};

} // namespace

// A fresh Checker per call keeps lines, results and controls from one text out of the next.
QList<Violation> CheckVbText(VbFileKind kind, const QString &text) { return Checker(kind).run(text); }

QList<Violation> CheckVbFile(const QString &fileName, const QString &text)
{
    const QString lower = fileName.toLower();
    // Endings are compared in lower case, so "MAIN.FRM" is checked as a form.
    const VbFileKind kind = lower.endsWith(QLatin1String(".frm"))   ? VbFileKind::Form
                            : lower.endsWith(QLatin1String(".vbp")) ? VbFileKind::Project
                                                                     : VbFileKind::Module;
    return CheckVbText(kind, text);
}

std::string Describe(const QList<Violation> &violations)
{
    std::string out;
    for (const Violation &v : violations)
        out += "line " + std::to_string(v.line) + " [" + v.rule.toStdString() + "] " + v.message.toStdString() + "\n";
    return out;
}

} // namespace vbcheck
