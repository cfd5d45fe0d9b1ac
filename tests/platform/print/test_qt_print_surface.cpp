// The QPrinter back end, printing real PDF files.
#include "platform/print/QtPrintSurface.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dv::print;
using dv::testing::EnvOverride;
using dv::testing::pdfPageCount;

namespace {

// Letter with half-inch margins, writing to path.
void setUpPdf(QPrinter &printer, const QString &path)
{
    // The explicit path makes the printer write to that file; the empty third argument is the name
    // that usePdf falls back on only when no path is given.
    QtPrintSurface::usePdf(printer, path, QString());
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // 36 points is half an inch, which at 1440 twips per inch is 720 twips on each side: the
    // offsets the first test expects.
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

} // namespace

// Letter is 8.5 by 11 inches, so 12240 by 15840 twips. Printable size loses two 720-twip margins,
// 1440 each way. The tolerance of 1 twip absorbs rounding through device pixels.
TEST(QtPrintSurface, PageMetricsInTwipsFollowThePrinter)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, dir.filePath(QStringLiteral("m.pdf")));
    QtPrintSurface s(&printer);
    const PageMetrics m = s.pageMetrics();
    EXPECT_NEAR(m.physicalWidth, 12240, 1);
    EXPECT_NEAR(m.physicalHeight, 15840, 1);
    EXPECT_NEAR(m.offsetX, 720, 1);
    EXPECT_NEAR(m.offsetY, 720, 1);
    EXPECT_NEAR(m.printableWidth, 12240 - 1440, 1);
    EXPECT_NEAR(m.printableHeight, 15840 - 1440, 1);

    // The orientation goes through to the QPrinter's page layout, and the printable sizes swap:
    // 15840 - 1440 = 14400 wide, 12240 - 1440 = 10800 high.
    s.setOrientation(Orientation::Landscape);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(s.pageWidth(), 15840 - 1440, 1);
    EXPECT_NEAR(s.pageHeight(), 12240 - 1440, 1);
}

TEST(QtPrintSurface, TextIsMeasuredInTwipsWhateverTheResolution)
{
    QTemporaryDir dir;
    QPrinter fine(QPrinter::HighResolution);
    QPrinter coarse(QPrinter::ScreenResolution);
    setUpPdf(fine, dir.filePath(QStringLiteral("a.pdf")));
    setUpPdf(coarse, dir.filePath(QStringLiteral("b.pdf")));
    // The comparison below only means something when the two devices differ in resolution.
    ASSERT_NE(fine.resolution(), coarse.resolution());
    QtPrintSurface a(&fine);
    QtPrintSurface b(&coarse);
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    a.setFontSize(10);
    b.setFontSize(10);
    const double width = a.textWidth(text);
    // A 10 pt proportional font averages roughly half an em (100 twips) per character.
    EXPECT_GT(width, text.size() * 60.0);
    EXPECT_LT(width, text.size() * 160.0);
    // Within 5 percent, the same text at the same size measures the same in twips on both devices,
    // so widths are converted from device units and are not raw pixels.
    EXPECT_NEAR(b.textWidth(text), width, width * 0.05);
    // 10 pt is 200 twips, so a line is at least the em and less than twice it.
    EXPECT_GT(a.textHeight(), 200.0);    // at least the em
    EXPECT_LT(a.textHeight(), 400.0);

    a.setFontSize(20);
    // Width grows in proportion to font size and to text length, within 10 percent of the 10 pt
    // width.
    EXPECT_NEAR(a.textWidth(text), 2 * width, width * 0.1);
    EXPECT_NEAR(a.textWidth(text + text), 2 * a.textWidth(text), width * 0.1);
}

TEST(QtPrintSurface, WritesOnePdfWithItsPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, path);
    {
        // The surface lives only in this scope, so the file is read back after the job has ended
        // and the surface is gone.
        QtPrintSurface s(&printer);
        s.setFontName(QStringLiteral("Times New Roman"));
        s.setFontBold(true);
        s.printLine(QStringLiteral("Page one"));
        s.setFontBold(false);
        // Enough lines to run past the bottom: the surface breaks the page by itself.
        const int lines = int(s.pageHeight() / s.textHeight()) + 5;
        for (int i = 0; i < lines; ++i)
            s.printLine(QStringLiteral("line %1").arg(i));
        EXPECT_EQ(s.pageNumber(), 2);
        // The explicit break starts page three; printAt places the text one inch inside the
        // printable area.
        s.newPage();
        s.printAt(1440, 1440, QStringLiteral("Page three"));
        // endDoc returns false on failure, and the streamed message shows why.
        EXPECT_TRUE(s.endDoc()) << s.errorString().toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    // pdfPageCount counts /Type /Page objects, so three pages means one automatic break and one
    // explicit newPage.
    EXPECT_EQ(pdfPageCount(path), 3);
}

TEST(QtPrintSurface, TakesTheCopiesAndLeavesThePrinterAtOne)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, dir.filePath(QStringLiteral("c.pdf")));
    printer.setCopyCount(3);
    QtPrintSurface s(&printer);
    // The count moves from the printer to the surface: copies() reports 3 while the printer is set
    // back to 1.
    EXPECT_EQ(s.copies(), 3);
    EXPECT_EQ(printer.copyCount(), 1);
}

TEST(QtPrintSurface, AnUnwritableOutputIsAClearError)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A path under a regular file cannot be created, not even by root.
    const QString path = blocker + QStringLiteral("/out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, path);
    QtPrintSurface s(&printer);
    // The failure appears at the first output, when the job starts: hasError is already true
    // before endDoc.
    s.printLine(QStringLiteral("text"));
    EXPECT_TRUE(s.hasError());
    EXPECT_FALSE(s.endDoc());
    // The message names the file that could not be written.
    EXPECT_TRUE(s.errorString().contains(QStringLiteral("out.pdf"))) << s.errorString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));

    // A PDF printer with no output file name also fails at endDoc, with a non-empty message.
    QPrinter unnamed(QPrinter::HighResolution);
    unnamed.setOutputFormat(QPrinter::PdfFormat);
    QtPrintSurface t(&unnamed);
    t.printLine(QStringLiteral("text"));
    EXPECT_FALSE(t.endDoc());
    EXPECT_FALSE(t.errorString().isEmpty());
}

TEST(QtPrintSurface, WithoutAFileNamePdfGoesToTheDocumentsFolder)
{
    QTemporaryDir home;
    // HOME and XDG_CONFIG_HOME point into the temporary folder so that DocumentsLocation resolves
    // inside it; both are restored when the overrides go out of scope.
    EnvOverride h("HOME", home.path().toLocal8Bit());
    EnvOverride c("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             + QStringLiteral("/Report.pdf");
    // Guards that the overrides took effect, so nothing below touches the real documents folder.
    ASSERT_TRUE(expected.startsWith(home.path()));
    EXPECT_EQ(QtPrintSurface::defaultPdfPath(QStringLiteral("Report")), expected);

    QPrinter printer(QPrinter::HighResolution);
    QtPrintSurface::usePdf(printer, QString(), QStringLiteral("Report"));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), expected);
    EXPECT_TRUE(QFileInfo(expected).absoluteDir().exists());   // created, so printing can start

    // An earlier print (or a link of that name) is never replaced: the next free number is used.
    const QString documents = QFileInfo(expected).absolutePath();
    // With Report.pdf taken, the next candidate is "Report (2).pdf".
    QFile(expected).open(QIODevice::WriteOnly);
    EXPECT_EQ(QtPrintSurface::defaultPdfPath(QStringLiteral("Report")), documents + QStringLiteral("/Report (2).pdf"));
    // The link points to a file that does not exist, yet its name still counts as taken, so "(2)"
    // is skipped along with the existing "(3)", giving "(4)".
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("elsewhere.pdf")), documents + QStringLiteral("/Report (2).pdf")));
    QFile(documents + QStringLiteral("/Report (3).pdf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(QtPrintSurface::defaultPdfPath(QStringLiteral("Report")), documents + QStringLiteral("/Report (4).pdf"));
    // Choosing a name never writes through the link to its target.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("elsewhere.pdf"))));
    // QFile::remove deletes the link itself, not the file it points to.
    for (const char *n : {"/Report.pdf", "/Report (2).pdf", "/Report (3).pdf"}) QFile::remove(documents + QLatin1String(n));

    QPrinter named(QPrinter::HighResolution);
    // An explicit path wins over the default name.
    QtPrintSurface::usePdf(named, home.filePath(QStringLiteral("mine.pdf")), QStringLiteral("Report"));
    EXPECT_EQ(named.outputFileName(), home.filePath(QStringLiteral("mine.pdf")));

    QPrinter prepared(QPrinter::HighResolution);
    QtPrintSurface::preparePrinter(prepared, QString(), QStringLiteral("Report"));
    // With a system printer configured, preparePrinter keeps native output; otherwise it falls
    // back to a PDF at the default path. Both branches are checked so the test passes on either
    // kind of machine.
    if (QtPrintSurface::printerConfigured())
        EXPECT_EQ(prepared.outputFormat(), QPrinter::NativeFormat);
    else
        EXPECT_EQ(prepared.outputFileName(), expected);
}
