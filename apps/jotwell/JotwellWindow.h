// Jotwell's one window: a text box with File and Edit menus. The menu handlers show the
// dialogs and messages; the slots they call take plain values so tests can drive them.
#pragma once

#include "apps/jotwell/TextFile.h"

#include <QMainWindow>
#include <QPrinter>

class QAction;
class QFileDialog;
class QPlainTextEdit;

namespace dv::print { class PrintSurface; }

namespace dv::jotwell {

class JotwellWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit JotwellWindow(QWidget *parent = nullptr);
    ~JotwellWindow() override;

    QPlainTextEdit *textBox() const { return m_text; }
    QString text() const;                      // "\n" line breaks, every character kept
    void setText(const QString &text);
    const TextFormat &format() const { return m_format; }
    // The name the file dialog proposes next: the last file given to Open or SaveAs.
    const QString &lastFileName() const { return m_lastFileName; }
    QFileDialog *fileDialog() const { return m_fileDialog; }
    const QString &lastError() const { return m_lastError; }
    // After a successful open: what of the file the editor cannot keep, for the user.
    const QString &lastWarning() const { return m_lastWarning; }
    // Files larger than this are refused; by default a share of the available memory.
    void setFileSizeLimit(qint64 bytes) { m_maxFileBytes = bytes; }
    qint64 fileSizeLimit() const { return m_maxFileBytes; }

public slots:
    void newText();
    // False with lastError() when the file exists but cannot be read, is no regular file
    // or is too large; a missing file changes nothing and is no error.
    bool openFile(const QString &path);
    bool saveAs(const QString &path);          // false with lastError(); the file is unchanged
    bool printTo(dv::print::PrintSurface &surface);   // surface.copies() copies, one job
    void cut();
    void copy();
    void paste();
    void minimize();

private slots:
    void onOpen();
    void onSaveAs();
    void onPrint();
    void onExit();

private:
    void buildMenus();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, void (JotwellWindow::*slot)());
    QString chooseFile(bool forSaving);
    void showError(const QString &message);
    void setLineEnds(const LineEnds &ends);
    void followLineEnds(int position, int added);
    LineEnds lineEnds() const;

    QPlainTextEdit *m_text;
    QFileDialog *m_fileDialog;
    QPrinter m_printer;
    TextFormat m_format;
    QString m_lastFileName;
    QString m_lastError;
    QString m_lastWarning;
    qint64 m_maxFileBytes = 0;
    bool m_mixedLineEnds = false;   // blocks carry their own line ends
};

} // namespace dv::jotwell
