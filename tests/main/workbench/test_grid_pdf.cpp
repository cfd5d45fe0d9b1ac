// A grid wider than the sheet printed to a real PDF: the pages, the text that is on them, and
// the columns the user is told were left out.
#include "main/workbench/GridPrinter.h"
#include "platform/print/QtPrintSurface.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(GridPdf, AGridWiderThanTheSheetSaysWhichColumnsAreLeftOut)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        if (qgetenv("CI") == "true") FAIL() << "pdftotext (poppler-utils) is installed by the set-up";
        GTEST_SKIP() << "pdftotext is not installed";
    }
    // 13 columns like the Customers table, 30 rows of wide values.
    wb::GridContent grid;
    for (int c = 1; c <= 13; ++c) grid.headings << QStringLiteral("Heading%1").arg(c);
    for (int r = 1; r <= 30; ++r) {
        QStringList row;
        for (int c = 1; c <= 13; ++c) row << QStringLiteral("value r%1c%2 wide enough to need room").arg(r).arg(c);
        grid.rows << row;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    QStringList leftOut;
    {
        QPrinter printer(QPrinter::HighResolution);
        print::QtPrintSurface::usePdf(printer, path, QString());
        printer.setPageSize(QPageSize(QPageSize::Letter));
        print::QtPrintSurface surface(&printer);
        const QString error = wb::PrintQuery(surface, QStringLiteral("SELECT * FROM Customers"), grid,
                                             wb::PrintPreferences{}, &leftOut);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    ASSERT_GE(dv::testing::pdfPageCount(path), 1);
    const QString text = pdfText(path);
    // The title, the statement and the first columns are on paper.
    EXPECT_TRUE(text.contains(QStringLiteral("Query Results"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SELECT * FROM Customers")));
    EXPECT_TRUE(text.contains(QStringLiteral("Heading1")));
    // The last column does not fit: it is not on paper, and the user is told so by name.
    EXPECT_FALSE(text.contains(QStringLiteral("Heading13"))) << "a column past the sheet was printed";
    ASSERT_FALSE(leftOut.isEmpty());
    EXPECT_EQ(leftOut.last(), QStringLiteral("Heading13"));
    for (const QString &h : leftOut) {
        // A column left out whole is nowhere on the page.
        if (h != leftOut.first()) EXPECT_FALSE(text.contains(h + QLatin1Char(' '))) << h.toStdString();
    }
    const QString message = wb::ColumnsLeftOutMessage(leftOut);
    EXPECT_TRUE(message.contains(QStringLiteral("Heading13"))) << message.toStdString();
    // Every column on paper plus every column named adds up to the grid.
    int onPaper = 0;
    for (const QString &h : grid.headings)
        if (text.contains(h + QLatin1Char(' ')) || text.contains(h + QLatin1Char('\n'))) ++onPaper;
    EXPECT_GE(onPaper + leftOut.size(), 13);
}
