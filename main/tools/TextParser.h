// The text parser's rules and its undo/redo history, without any window.
// The work text uses CR LF line breaks; a line is the text up to the next CR LF. Every
// operation walks the text once, so its time grows linearly with the text's size.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dv::tools {

inline constexpr QStringView kCrLf = u"\r\n";

// What an item of the "Search For" / "Insert" combos stands for: "vbCrLf" is CR LF, "vbTab" a
// tab; any other text stands for itself.
QString ExpandComboToken(const QString &comboText);

// Lines in, one produced line (plus CR LF) out, or the line dropped.
enum class LineOperation {
    StripAllLeftOf,        // keep from the marker to the end (marker kept)
    StripAllRightOf,       // keep up to the end of the marker (marker kept)
    StripFromHereToLeft,   // keep what follows the marker, when more than three characters do
    StripFromHereToRight,  // keep what precedes the marker
    AddToLeft,
    AddToRight,
    Extract,               // from the marker through the "To" text; lines without it dropped
    Double,
    Trim,                  // leading and trailing blanks (spaces only) removed
    LineCounter,           // number + ": " + line
};

struct LineOperationInput {
    QString text;                    // marker, or the text to add, or "Extract From"
    QString extractTo;               // Extract only; may be empty
    long long counterFrom = 1;       // Line Counter: first number
    long long counterIncrement = 1;  // Line Counter: step
};

struct LineOperationResult {
    QString text;
    long long position = 0;   // where the next line would start (1-based), or the last number given
    QString error;            // set when the operation could not be done; text is then meaningless
};

// What Line Counter says when a line number would pass the range of whole numbers.
QString lineCounterOverflowMessage();

// Whether the operation has what it needs (an empty required input does nothing).
bool HasRequiredInput(LineOperation op, const LineOperationInput &input);

// Applies the operation to every line of `text` (which must end with CR LF, as after SaveCurrent).
LineOperationResult ApplyLineOperation(LineOperation op, const QString &text, const LineOperationInput &input);

// Inserts `inserted` after every occurrence of `after` (found ignoring case) in the whole text.
// `position` is where the scan resumed after the last insertion (1-based), 0 when nothing matched.
LineOperationResult InsertAfterEach(const QString &text, const QString &after, const QString &inserted);

struct FlipResult {
    QString text;
    QString error;   // set when a line cannot be turned around; text is then meaningless
    bool ok() const { return error.isEmpty(); }
};
// "a = b" becomes "b = a", keeping the line's indent; a leading ` "" & ` on the right side is
// dropped. Blank lines are kept as they are.
FlipResult FlipSidesOfEqualSign(const QString &text);

// The window's work text and its history (entries 1-based, as the history label shows them).
class TextParser {
public:
    // The state right after the window loads: entry 1 holds a single line break.
    TextParser();

    const QString &workText() const { return m_work; }
    // The text box's current contents (manual edits); CR LF breaks expected.
    void setWorkText(const QString &text) { m_work = text; }

    // Each returns false when it did nothing (required input empty, or Flip on an empty text).
    // A Line Counter whose numbers would pass the range sets *error and changes nothing.
    bool runLineOperation(LineOperation op, const LineOperationInput &input, QString *error = nullptr);
    bool insert(const QString &insertComboText, const QString &after);
    bool searchAndReplace(const QString &searchComboText, const QString &replacement);
    // Returns false when nothing was done; *error is set when a line could not be turned
    // around (the work text then stays as SaveCurrent left it and no entry is added).
    bool flipSidesOfEqualSign(QString *error = nullptr);
    void undo();
    void redo();
    void clear();
    // The pasted text replaces the work text and is stored at the current index.
    void paste(const QString &text);

    // History primitives, public so their rules can be checked one by one.
    void SaveCurrent();
    void SetIndexAndArray();
    QString indexLabel() const;   // index + " / " + count

    int index() const { return m_index; }
    int count() const { return m_count; }
    const QString &entry(int oneBased) const { return m_entries.at(oneBased - 1); }
    bool undoEnabled() const { return m_undoEnabled; }
    bool redoEnabled() const { return m_redoEnabled; }
    // What the position label shows after the last operation; nullopt before any.
    std::optional<long long> position() const { return m_position; }

private:
    void record(QString result);

    QStringList m_entries;
    int m_index = 0;
    int m_count = 0;
    QString m_work;
    bool m_undoEnabled = false;
    bool m_redoEnabled = false;
    std::optional<long long> m_position;
};

} // namespace dv::tools
