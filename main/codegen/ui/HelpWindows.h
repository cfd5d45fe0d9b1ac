// The message window that explains form fields, and the database rules dialog.
#pragma once

#include <QDialog>

namespace dv::codegen::ui {

// Caption "Message", a "Form Fields" frame around the read-only explanation, "&Close".
class frmMessage : public QDialog {
    Q_OBJECT
public:
    frmMessage(const QString &frameCaption, const QString &text, QWidget *parent = nullptr);
};

// The "What Are Form Fields?" window.
frmMessage *CreateFormFieldsHelp(QWidget *parent = nullptr);

// "Database Design Requirements for Proper Code Generation": the rules and how objects are created.
class frmDatabaseRules : public QDialog {
    Q_OBJECT
public:
    explicit frmDatabaseRules(QWidget *parent = nullptr);
};

} // namespace dv::codegen::ui
