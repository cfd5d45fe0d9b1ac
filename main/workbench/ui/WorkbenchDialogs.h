// The workbench's small windows: Save Queries, Load Queries, the larger read-only SQL view, Add
// Column, Select Tables, and the SQL colouring shared by txtSQL and that view.
#pragma once

#include "main/workbench/CannedStatements.h"
#include "main/workbench/SqlColours.h"

#include <QDialog>
#include <QSyntaxHighlighter>
#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSlider;

namespace dv {

// Keywords, strings, comments and numbers coloured; the text itself is never changed. A huge
// text stays plain, and is coloured again once it is short enough. The colours follow the
// palette of `box` (the widget showing the document), readable on light and dark themes alike,
// and change with it.
class SqlHighlighter : public QSyntaxHighlighter {
public:
    SqlHighlighter(QTextDocument *document, QWidget *box);
    // The colour of each kind of token as drawn now (0xRRGGBB).
    wb::SqlColours colours() const { return m_colours; }

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeColours();

    QTextDocument *m_text;   // the document coloured, also while detached from it
    QWidget *m_box;
    wb::SqlColours m_colours{};
};

// "Save Queries": a description; OK hands it to `save`, which returns true to close.
class frmSaveQueries : public QDialog {
    Q_OBJECT
public:
    frmSaveQueries(QWidget *parent, std::function<bool(const QString &)> save);
    QLineEdit *txtQueryDesc = nullptr;

private:
    std::function<bool(const QString &)> m_save;
};

// "Load Queries": the saved sets, sorted by date (default) or description; OK, double-click or
// Enter loads the selected set through `load`; Delete removes it after a question.
class frmLoadQueries : public QDialog {
    Q_OBJECT
public:
    frmLoadQueries(QWidget *parent, std::function<bool(const QString &)> load);
    void refill();
    void deleteSelected();
    void ok();
    QListWidget *lstQueryDesc = nullptr;
    QRadioButton *optDescription = nullptr, *optDate = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(const QString &)> m_load;
};

// The SQL in a large read-only box with its own font slider.
class frmView : public QDialog {
    Q_OBJECT
public:
    frmView(QWidget *parent, const QString &text);
    QPlainTextEdit *txtView = nullptr;
    QSlider *Slider1 = nullptr;
};

// "Add Column": names, type and null status; OK builds the ALTER TABLE text for `table` (a
// message and the dialog stays open when a value is missing or wrong).
class frmAddColumn : public QDialog {
    Q_OBJECT
public:
    frmAddColumn(QWidget *parent, QString table);
    void ok();
    wb::AddColumnRequest request() const;
    QString sql() const { return m_sql; }   // after Accepted

    QPlainTextEdit *txtColumnName = nullptr;
    QRadioButton *optText = nullptr, *optInteger = nullptr, *optNumber = nullptr, *optDateTime = nullptr;
    QLineEdit *txtColumnSize = nullptr;
    QRadioButton *optNull = nullptr, *optNotNull = nullptr;

private:
    QString m_table;
    QString m_sql;
};

// "Select Tables": the listed tables, several may be chosen; chosen() keeps list order.
class frmSelectTables : public QDialog {
    Q_OBJECT
public:
    frmSelectTables(QWidget *parent, const QStringList &tables);
    QStringList chosen() const;
    QListWidget *lstTables = nullptr;
};

} // namespace dv
