// The text parser window: reshapes the text in txtIn line by line, with undo and redo.
// The rules live in TextParser; this window only gathers input and shows the result.
#pragma once

#include "main/tools/TextParser.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dv::tools {

class frmTextParserTool : public QDialog {
    Q_OBJECT
public:
    explicit frmTextParserTool(QWidget *parent = nullptr);

    // Shows the window modally (centred), as the Tools menu opens it.
    static void showModal(QWidget *parent);

    QPushButton *cmdSearchAndReplace = nullptr, *cmdStripFromHereToLeft = nullptr, *cmdStripLeftOf = nullptr,
                *cmdStripFromHereToRight = nullptr, *cmdStripRightOf = nullptr, *cmdAddToLeft = nullptr,
                *cmdAddToRight = nullptr, *cmdExtract = nullptr, *cmdDouble = nullptr, *cmdLineCounter = nullptr,
                *cmdInsertAfter = nullptr, *cmdTrim = nullptr, *cmdFlipSidesOfEqualSign = nullptr,
                *cmdUndo = nullptr, *cmdRedo = nullptr, *cmdClear = nullptr, *cmdCopy = nullptr, *cmdPaste = nullptr;
    QComboBox *cboSearch = nullptr, *cboInsert = nullptr;
    QLineEdit *txtReplace = nullptr, *txtStripFromHereToLeft = nullptr, *txtStripAllLeftOf = nullptr,
              *txtStripFromHereToRight = nullptr, *txtStripAllRightOf = nullptr, *txtAddToLeft = nullptr,
              *txtAddToRight = nullptr, *txtExtractFrom = nullptr, *txtExtractTo = nullptr,
              *txtLineCounterFrom = nullptr, *txtLineCounterIncrement = nullptr, *txtAfter = nullptr;
    QLabel *lblX = nullptr, *lblIndexPerUndos = nullptr, *lblTextLengthWarning = nullptr;
    QPlainTextEdit *txtIn = nullptr;

    const TextParser &parser() const { return m_parser; }

private:
    void buildControls();
    void layoutControls();
    void connectButtons();
    // Reads the box into the parser, runs the step, shows the outcome. The pointer is the
    // hourglass meanwhile and is restored in every case.
    void run(const std::function<void()> &step);
    void lineOperation(LineOperation op, QLineEdit *input);
    void lineCounter();
    void flip();
    void copyToClipboard();
    void pasteFromClipboard();
    void showState();

    TextParser m_parser;
};

} // namespace dv::tools
