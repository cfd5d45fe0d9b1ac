/*
 * Implements composing SQL by clicking words. Fixed vocabularies fill the command, connector and
 * operator lists. Each click goes through ListClicked, which applies the empty-box and
 * ignore-next-table-click rules before ChangeSQL inserts the word. ChangeSQL reshapes the word
 * with line breaks before clauses, decides on a comma from the word before the caret, inserts the
 * word, tidies blanks and doubled line breaks, and then places the caret. ComposerState carries
 * the field flag and the undo text between calls, and UndoInsertion puts that text back one step.
 */
#include "main/workbench/Composer.h"

#include <algorithm>

namespace dv::wb {

const QStringList &CommandWords()
{
    // Function-local statics build each list once, on first use, and return the same object every
    // time after that.
    static const QStringList words{
        QStringLiteral("SET ROWCOUNT 100"), QStringLiteral("SELECT Top 100 * FROM"), QStringLiteral("SELECT"),
        QStringLiteral("SELECT * FROM"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP BY"),
        QStringLiteral("ORDER BY"), QStringLiteral("HAVING"), QStringLiteral("WITH ROLLUP"),
        QStringLiteral("SELECT * INTO"), QStringLiteral("INSERT INTO"), QStringLiteral("VALUES"),
        QStringLiteral("UPDATE"), QStringLiteral("SET"), QStringLiteral("DELETE"), QStringLiteral("DROP TABLE")};
    return words;
}

const QStringList &ConnectorWords()
{
    static const QStringList words{
        QStringLiteral("DISTINCT"), QStringLiteral("COUNT(*)"), QStringLiteral("AND"), QStringLiteral("OR"),
        QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("DESC"), QStringLiteral("IS NOT"),
        QStringLiteral("NULL"), QStringLiteral("IS NULL"), QStringLiteral("IS NOT NULL"), QStringLiteral("EXISTS"),
        QStringLiteral("LIKE"), QStringLiteral("LIKE '%%'"), QStringLiteral("MAX()"), QStringLiteral("MIN()"),
        QStringLiteral("AVG()"), QStringLiteral("SUM()")};
    return words;
}

const QStringList &OperatorWords()
{
    static const QStringList words{
        QStringLiteral("*"), QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>"),
        QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("=*"),
        QStringLiteral("'"), QStringLiteral("''"), QStringLiteral("= ''"), QStringLiteral("= 0"),
        QStringLiteral("= 1"), QStringLiteral("= -1")};
    return words;
}

const QStringList &StatementStarters()
{
    static const QStringList words{
        QStringLiteral("SELECT"), QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT COUNT(*) FROM"),
        QStringLiteral("SELECT DISTINCT"), QStringLiteral("CREATE TABLE"), QStringLiteral("DROP TABLE"),
        QStringLiteral("SELECT * INTO"), QStringLiteral("INSERT INTO"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("SET ROWCOUNT")};
    return words;
}

bool IsAggregateWord(const QString &connector)
{
    // Matching is exact and case-sensitive, so only the connector list's own spellings count.
    static const QStringList aggregates{QStringLiteral("COUNT(*)"), QStringLiteral("SUM()"), QStringLiteral("AVG()"),
                                        QStringLiteral("MAX()"), QStringLiteral("MIN()")};
    return aggregates.contains(connector);
}

namespace {

bool StartsStatement(const QString &upperWord)
{
    const QStringList &starters = StatementStarters();
    // A word starts a statement when its upper-cased text contains any starter. So "SELECT Top 100
    // * FROM" and "SET ROWCOUNT 100" pass, while "FROM" and "SET" do not.
    return std::any_of(starters.begin(), starters.end(),
                       [&](const QString &s) { return upperWord.contains(s); });
}

// Line breaks in front of clauses, the split of the combined starters.
QString Reshape(const QString &word, const QString &lineBreak)
{
    const QString upper = word.toUpper();
    QString out = word;
    // Combined starters are split so that FROM always begins its own line; the Top form comes out
    // with TOP in capitals.
    if (upper == QLatin1String("FROM"))
        out = lineBreak + word;
    else if (upper == QLatin1String("SELECT * FROM"))
        out = QStringLiteral("SELECT * ") + lineBreak + QStringLiteral("FROM");
    else if (upper == QLatin1String("SELECT TOP 100 * FROM"))
        out = QStringLiteral("SELECT TOP 100 * ") + lineBreak + QStringLiteral("FROM");
    else if (upper == QLatin1String("SELECT COUNT(*) FROM"))
        out = QStringLiteral("SELECT COUNT(*) ") + lineBreak + QStringLiteral("FROM");
    // SET ROWCOUNT is a statement of its own, so the break goes after it. Each clause word found
    // in the text puts a break in front, and Tidy later collapses any break doubled this way.
    if (upper.contains(QLatin1String("SET ROWCOUNT"))) out += lineBreak;
    for (const char *clause : {"WHERE", "GROUP BY", "HAVING", "ORDER BY", "VALUES"})
        if (upper.contains(QLatin1String(clause))) out = lineBreak + out;
    return out;
}

bool IsStop(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The word before the caret; "GROUP BY" and "ORDER BY" count as one word.
QString PreviousWord(const QString &text, int caret)
{
    int i = caret - 1;
    while (i >= 0 && text.at(i) == QLatin1Char(' ')) --i;
    QString word;
    // Characters are gathered backwards up to the next stop, except that a stop right after "BY"
    // is taken into the word. For "… ORDER BY " with the caret at the end, the result is "ORDER
    // BY", which is a vocabulary word.
    for (; i >= 0; --i) {
        const QChar c = text.at(i);
        if (IsStop(c) && !word.isEmpty() && word.compare(QLatin1String("BY"), Qt::CaseInsensitive) != 0) break;
        word.prepend(c);
    }
    return word;
}

bool IsVocabularyWord(const QString &word)
{
    // Only the three fixed lists count. Any other previous word, such as a field or table name,
    // makes ChangeSQL put a comma before the next joined field.
    for (const QStringList *list : {&CommandWords(), &ConnectorWords(), &OperatorWords()})
        if (list->contains(word, Qt::CaseInsensitive)) return true;
    return false;
}

// One blank wherever there were several; never an empty line between two lines.
QString Tidy(const QString &text, const QString &lineBreak)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Runs of blanks collapse to one; line breaks are left alone here.
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) continue;
        out += c;
    }
    const QString doubled = lineBreak + lineBreak;
    while (out.contains(doubled)) out.replace(doubled, lineBreak);
    return out;
}

} // namespace

bool ChangeSQL(EditorState &editor, ComposerState &state, const QString &word, bool isField,
               const QString &lineBreak)
{
    // An empty box accepts only statement starters. Refusing here leaves the editor and the state,
    // undo text included, untouched.
    if (editor.text.isEmpty() && !StartsStatement(word.toUpper())) return false;

    // The undo text is one step deep: each accepted insertion overwrites it.
    state.undoText = editor.text;
    const int passedLength = int(word.size());
    const int oldLength = int(editor.text.size());
    const int caret = std::clamp(editor.caret, 0, oldLength);
    const QString toAdd = Reshape(word, lineBreak);

    // A selection is replaced by the reshaped word without tidying. The caret moves by the length
    // of the word as passed, and the field flag keeps its old value.
    if (editor.selectionLength > 0) {
        const int selected = std::min(editor.selectionLength, oldLength - caret);
        editor.text = editor.text.left(caret) + toAdd + editor.text.mid(caret + selected);
        editor.caret = caret + passedLength;
        editor.selectionLength = 0;
        return true;
    }

    // A comma is used only when two fields or aggregates follow each other and the word before the
    // caret is not from the vocabularies.
    const QString separator = IsVocabularyWord(PreviousWord(editor.text, caret)) ? QString() : QStringLiteral(",");
    const bool joinFields = isField && state.lastInsertionWasField;
    QString text = editor.text;
    QString result;
    int caretOverride = -1;
    if (caret > 0) {
        if (joinFields) {
            if (text.endsWith(QLatin1Char(' '))) text.chop(1);
            // A blank at the very end of the text is dropped first, so the comma sits right after
            // the previous field.
            result = text.left(caret) + separator + QLatin1Char(' ') + toAdd + QLatin1Char(' ') + text.mid(caret);
        } else {
            result = text.left(caret) + toAdd + QLatin1Char(' ') + text.mid(caret);
        }
    } else if (joinFields) {
        // With the caret at 0, joined fields go after the end of the text rather than at the
        // caret.
        result = text + separator + QLatin1Char(' ') + toAdd + QLatin1Char(' ');
    } else if (text.isEmpty()) {
        result = toAdd + QLatin1Char(' ');
    } else {
        // A word put in front of existing text keeps a blank between them.
        result = toAdd + QLatin1Char(' ') + text + QLatin1Char(' ');
        // The caret lands right after the word and its blank instead of moving by how much the
        // text grew.
        caretOverride = int(toAdd.size()) + 1;
    }
    state.lastInsertionWasField = isField;

    editor.text = Tidy(result, lineBreak);
    editor.selectionLength = 0;
    const int newLength = int(editor.text.size());
    // Otherwise the caret moves by how much the text grew after tidying. Example: with "SELECT
    // Name " and the caret at 12, field Id following field Name chops the blank and adds ", Id ".
    // That gives 16 characters, and the caret goes to 16 - 12 + 12 = 16, the end.
    const int target = caretOverride >= 0 ? caretOverride : newLength - oldLength + caret;
    // Clamped so that a tidy which shrank the text cannot put the caret outside it.
    editor.caret = target > 0 ? std::min(target, newLength) : 0;
    return true;
}

bool ListClicked(ComposerList list, const QString &item, EditorState &editor, ComposerState &state,
                 const QString &lineBreak)
{
    // Commands may start a statement and clear the ignore flag. Connectors, operators and fields
    // need text in the box, and aggregates from the connectors are inserted as fields so they join
    // with commas.
    switch (list) {
    case ComposerList::Commands:
        state.ignoreNextTableClick = false;
        return ChangeSQL(editor, state, item, false, lineBreak);
    case ComposerList::Connectors:
    case ComposerList::Operators:
    case ComposerList::Fields:
        if (editor.text.isEmpty()) return false;
        state.ignoreNextTableClick = false;
        return ChangeSQL(editor, state, item,
                         list == ComposerList::Fields || (list == ComposerList::Connectors && IsAggregateWord(item)),
                         lineBreak);
    case ComposerList::Tables:
        if (editor.text.isEmpty()) return false;
        // After a canned statement has set the flag, one table click is swallowed: it only clears
        // the flag and leaves the box as it is.
        if (state.ignoreNextTableClick) {
            state.ignoreNextTableClick = false;
            return false;
        }
        return ChangeSQL(editor, state, item, false, lineBreak);
    }
    return false;
}

void UndoInsertion(EditorState &editor, const ComposerState &state)
{
    // Only the text comes back; lastInsertionWasField keeps the value from the undone insertion.
    editor.text = state.undoText;
    editor.caret = int(editor.text.size());
    editor.selectionLength = 0;
}

} // namespace dv::wb
