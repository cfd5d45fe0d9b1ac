/*
 * Offers completions in a plain-text box. Key presses reach eventFilter, which either handles keys
 * meant for the pop-up or records in m_typed whether the key may start or extend a name; the box's
 * textChanged then calls complete(false). complete asks wb::CompletionAt which kind of name fits
 * at the caret. It then gathers candidates through the caller's table and column callbacks,
 * filters them by the prefix, and opens the pop-up at the caret, noting in m_start where the word
 * begins. Choosing an entry, by activation or by Enter or Tab, goes through insert, which replaces
 * the text from m_start to the caret.
 */
#include "main/workbench/ui/SqlCompleter.h"

#include "main/workbench/SqlCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextCursor>

namespace dv {

SqlCompleter::SqlCompleter(QPlainTextEdit *box, Tables tables, Columns columns)
    : QObject(box), m_box(box), m_tables(std::move(tables)), m_columns(std::move(columns))
{
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setObjectName(QStringLiteral("cmpSQL"));
    m_completer->setWidget(box);
    // The completer shows the model as it is set; prefix filtering is done beforehand by
    // wb::CompletionsFor.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->popup()->setObjectName(QStringLiteral("lstCompletions"));
    m_completer->popup()->setAccessibleName(QStringLiteral("Completions"));
    m_completer->popup()->setAccessibleDescription(QStringLiteral("lstCompletions"));
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &SqlCompleter::insert);
    // The box's filter catches Ctrl+Space and notes typed keys before the box inserts them.
    box->installEventFilter(this);
    // Ahead of the completer's own filter, which hands Enter to the box (a line break) first.
    m_completer->popup()->installEventFilter(this);
    // While the pop-up is open it hands typed keys to the box directly; the text tells.
    connect(box, &QPlainTextEdit::textChanged, this, [this] {
        // exchange clears m_typed at every text change, so one key starts at most one completion;
        // while the pop-up is open, every change refreshes it.
        if (std::exchange(m_typed, false) || m_completer->popup()->isVisible()) complete(false);
    });
}

bool SqlCompleter::complete(bool requested)
{
    const QString text = m_box->toPlainText();
    const QTextCursor cursor = m_box->textCursor();
    // While text is selected, nothing is offered and the pop-up stays as it is.
    if (cursor.hasSelection()) return false;
    const wb::CompletionContext c = wb::CompletionAt(text, cursor.position(), requested);
    QStringList names;
    // The table callback is called on every completion, whatever kind is found.
    const QStringList tables = m_tables();
    switch (c.kind) {
    case wb::CompletionKind::None: break;
    case wb::CompletionKind::Tables: names = tables; break;
    case wb::CompletionKind::Columns: {
        const QString table = wb::TableOfQualifier(text, c.qualifier, tables);
        if (!table.isEmpty()) names = m_columns(table);
        break;
    }
    case wb::CompletionKind::Any:
        // For the Any kind, the columns of every table named in the text come first, then the
        // table names themselves.
        for (const QString &t : wb::TablesNamedIn(text, tables)) names << m_columns(t);
        names << tables;
        break;
    }
    names = wb::CompletionsFor(names, c.prefix);
    // A single candidate equal to the typed prefix is hidden unless asked for, so finishing a name
    // by typing closes the pop-up; Ctrl+Space still shows it.
    if (names.isEmpty() || (names.size() == 1 && names.first() == c.prefix && !requested)) {
        m_completer->popup()->hide();
        return false;
    }
    m_start = c.start;
    m_model->setStringList(names);
    QRect r = m_box->cursorRect();
    // The pop-up is as wide as its widest entry plus the vertical scroll bar.
    r.setWidth(m_completer->popup()->sizeHintForColumn(0) + m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(r);
    // The first row is made current so that Enter or Tab takes it at once.
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    return true;
}

void SqlCompleter::insert(const QString &name)
{
    QTextCursor cursor = m_box->textCursor();
    // KeepAnchor selects from the caret back to m_start so that the partial word is replaced; with
    // m_start 10 and the caret at 7, the selection is empty and the name is inserted at 7.
    cursor.setPosition(std::min(m_start, cursor.position()), QTextCursor::KeepAnchor);
    cursor.insertText(name);
    m_box->setTextCursor(cursor);
}

bool SqlCompleter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    if (watched == m_completer->popup()) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        // These keys are handled here before the completer's own filter gives Enter to the box;
        // with no current row the key is still swallowed.
        case Qt::Key_Enter: case Qt::Key_Return: case Qt::Key_Tab: {
            const QModelIndex current = m_completer->popup()->currentIndex();
            m_completer->popup()->hide();
            if (current.isValid()) insert(current.data().toString());
            return true;
        }
        case Qt::Key_Escape:
            m_completer->popup()->hide();
            return true;
        default: return QObject::eventFilter(watched, event);
        }
    }
    if (watched != m_box)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool popupShown = m_completer->popup()->isVisible();
    if (popupShown) {
        switch (key->key()) {
        // Returning true keeps the box from inserting a line break or TAB or moving the focus.
        case Qt::Key_Enter: case Qt::Key_Return: case Qt::Key_Tab: case Qt::Key_Escape: case Qt::Key_Backtab:
            // The pop-up takes these itself.
            key->ignore();
            return true;
        default: break;
        }
    }
    // Ctrl+Space is consumed so no blank is typed, and it asks for completion even when nothing
    // was typed.
    if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
        complete(true);
        return true;
    }
    const QString typed = key->text();
    // Keys with no text, or with Ctrl or Alt held, pass on and leave m_typed as it was.
    if (typed.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // The box takes the key; the text it leaves decides what is offered (see textChanged).
    const QChar last = typed.back();
    // Only letters, digits, underscore, a dot and the opening characters of quoted names call for
    // names; a blank, for example, sets m_typed false and closes an open pop-up.
    m_typed = last == QLatin1Char('.') || last.isLetterOrNumber() || last == QLatin1Char('_') ||
              last == QLatin1Char('"') || last == QLatin1Char('[') || last == QLatin1Char('`');
    if (!m_typed && popupShown) m_completer->popup()->hide();
    return false;
}

} // namespace dv
