// Message boxes whose text is always shown as plain text. Messages carry text from outside
// (a server's reply, a database's names, a file's path), which a box in its automatic mode
// would render as markup when it looks like HTML.
#pragma once

#include <QMessageBox>

namespace dv::widgets {

// Shows a modal box and returns the button pressed.
QMessageBox::StandardButton plainMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

inline void plainInformation(QWidget *parent, const QString &title, const QString &text)
{
    plainMessageBox(parent, QMessageBox::Information, title, text);
}
inline void plainWarning(QWidget *parent, const QString &title, const QString &text)
{
    plainMessageBox(parent, QMessageBox::Warning, title, text);
}
inline void plainCritical(QWidget *parent, const QString &title, const QString &text)
{
    plainMessageBox(parent, QMessageBox::Critical, title, text);
}
// True for Yes.
inline bool plainQuestion(QWidget *parent, const QString &title, const QString &text,
                          QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    return plainMessageBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                           defaultButton)
        == QMessageBox::Yes;
}

} // namespace dv::widgets
