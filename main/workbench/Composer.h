// Composing SQL by clicking words: the fixed vocabularies, ChangeSQL and the list handlers.
// Everything works on plain values (the editor's text, caret and selection), so a window only
// copies its text box in and out.
#pragma once

#include "main/workbench/LineBreaks.h"

#include <QStringList>

namespace dv::wb {

// The items of lstCommands, lstConnectors and lstOperators, in list order.
const QStringList &CommandWords();
const QStringList &ConnectorWords();
const QStringList &OperatorWords();
// The only words accepted into an empty SQL box (searched inside the upper-cased word).
const QStringList &StatementStarters();

// The SQL box as the composer sees it. Positions count QChars of `text`.
struct EditorState {
    QString text;
    int caret = 0;            // also the selection start
    int selectionLength = 0;
    bool operator==(const EditorState &) const = default;
};

// What the composer remembers between clicks.
struct ComposerState {
    QString undoText;                    // the box just before the last insertion
    bool lastInsertionWasField = false;  // the previous insertion was a field or aggregate
    bool ignoreNextTableClick = false;   // the next table click only selects
    bool operator==(const ComposerState &) const = default;
};

// Inserts `word` at the caret following the layout rules (line breaks before clauses, commas
// between fields, single blanks). `isField` is true for fields and aggregates. `lineBreak` is the
// line break the box uses ("\r\n" by default; a Qt text box gives "\n"). Returns false, changing
// nothing, when the box is empty and the word starts no statement.
bool ChangeSQL(EditorState &editor, ComposerState &state, const QString &word, bool isField,
               const QString &lineBreak = kCrLf);

enum class ComposerList { Commands, Connectors, Operators, Tables, Fields };

// A left click on an item of one of the five lists. Returns true when the box changed.
bool ListClicked(ComposerList list, const QString &item, EditorState &editor, ComposerState &state,
                 const QString &lineBreak = kCrLf);
// A right click on any list: the box gets the undo text back, caret at its end.
void UndoInsertion(EditorState &editor, const ComposerState &state);

// Aggregates counted as fields by the connectors list.
bool IsAggregateWord(const QString &connector);


} // namespace dv::wb
