// The edit dialog of one snippet library entry (frmEditSQLSyntax, frmEditVBLibraryRoutine,
// frmEditMyVBRoutine, frmEditWinAPIDeclare): a name box, a text box, OK, Cancel, Print, Copy
// and, for the Win32 API, Google. Opened by the list window for Add or for the entry whose key
// the list holds in mKey; after OK it has the list append or refresh the row.
#pragma once

#include "main/tools/SnippetPrint.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dv::tools {

class frmSnippetList;
struct SnippetLibrary;

class frmEditSnippet : public QDialog {
    Q_OBJECT
public:
    frmEditSnippet(frmSnippetList &list, bool addMode);

    bool addMode() const { return m_addMode; }
    const SnippetLibrary &library() const { return m_lib; }

    // Load: centre, and when editing show the entry (empty boxes when it has gone).
    void Form_Load();
    // Activate: focus to the name box with the caret at its end.
    void Form_Activate();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();
    void cmdCopy_Click();
    void cmdGoogle_Click();

    // The dialog's text boxes and labels with their places in twips, in control order.
    QList<FormImageControl> formImage();

    QLabel *lblName = nullptr, *lblText = nullptr;
    QLineEdit *txtName = nullptr;         // txtSQLSyntaxName, txtVBLibraryRoutineName, ...
    QPlainTextEdit *txtText = nullptr;    // txtSQLSyntaxText, txtMyVBRoutineVBCode, ...
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdPrint = nullptr, *cmdCopy = nullptr;
    QPushButton *cmdGoogle = nullptr;     // Win32 API only

    void setVisible(bool visible) override;

private:
    void buildControls();

    frmSnippetList &m_list;
    const SnippetLibrary &m_lib;
    bool m_addMode;
};

} // namespace dv::tools
