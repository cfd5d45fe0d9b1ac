// Completion in the SQL box: Ctrl+Space offers what fits at the caret; typing a name after FROM,
// JOIN and the like offers the tables, and a dot after a table or its alias offers its columns.
// The names come from the caller as the lists hold them (in their kind's quoted form).
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QCompleter;
class QPlainTextEdit;
class QStringListModel;

namespace dv {

class SqlCompleter : public QObject {
    Q_OBJECT
public:
    using Tables = std::function<QStringList()>;
    using Columns = std::function<QStringList(const QString &table)>;
    SqlCompleter(QPlainTextEdit *box, Tables tables, Columns columns);

    // Offers what fits at the caret; `requested` as for Ctrl+Space. False when nothing fits.
    bool complete(bool requested);
    QCompleter *completer() const { return m_completer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insert(const QString &name);

    QPlainTextEdit *m_box;
    Tables m_tables;
    Columns m_columns;
    QCompleter *m_completer;
    QStringListModel *m_model;
    int m_start = 0;   // where the word being completed begins
    bool m_typed = false;   // a key that may call for names was just typed
};

} // namespace dv
