// The static pages (main.html and the HTML form) opened in headless Chromium as written: they
// load without a script error, and the browser finds every link and input the page names.
#include "WebFixture.h"

#include "main/web/AspRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace dv;
using namespace dv::web;
using namespace dv::web::test;

namespace {

// Outcome of one headless run. ran stays false when the process times out, crashes or exits
// non-zero, and then only log is filled.
struct Loaded {
    bool ran = false;
    QString dom, log;
};

// The page's DOM after loading, and the browser's log (console messages included).
Loaded openInChromium(const QString &browser, const QString &file, const QString &profile)
{
    QProcess p;
    // The separate profile directory keeps the run off any real browser profile. --dump-dom prints
    // the DOM after the page has loaded to standard output, and --enable-logging=stderr sends
    // console messages to standard error, which is where the "Uncaught" check below looks.
    p.start(browser, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile,
                      "--enable-logging=stderr", "--v=0", "--dump-dom", QUrl::fromLocalFile(file).toString()});
    Loaded l;
    // The wait is 120000 ms, two minutes. A timeout, a crash or a non-zero exit all return ran ==
    // false together with whatever error output there was.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        l.log = QString::fromUtf8(p.readAllStandardError());
        return l;
    }
    l.ran = true;
    l.dom = QString::fromUtf8(p.readAllStandardOutput());
    l.log = QString::fromUtf8(p.readAllStandardError());
    return l;
}

} // namespace

TEST(Browser, MainPageAndHtmlFormLoadWithoutErrors)
{
    const QString browser = QStandardPaths::findExecutable("chromium");
    if (browser.isEmpty()) GTEST_SKIP() << "Debian's chromium is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The last name carries quotes, a tag and a server-script end marker. It checks that the main
    // page escapes them so that a real parser still treats them as text.
    const QStringList tables = {"Region", "Customer", "[Order Details]", "[Bad \"Name\" <b>%>]"};
    ASSERT_EQ(WriteWebFile(dir.path(), kAspMainPageName, ASPMainPage("Shop <App>", "Shop Data", tables)), "");
    QString error;
    // WriteHtmlForm returns the path of the written form, or an empty string with the reason in
    // error.
    const QString form = WriteHtmlForm(CustomerTable(), dir.path(), codegen::ProtectedDirectories{}, &error);
    ASSERT_FALSE(form.isEmpty()) << error.toStdString();

    const struct {
        QString file;
        QStringList mustContain;
    } pages[] = {
        {dir.filePath(kAspMainPageName),
         {"<title>Shop &lt;App&gt;</title>", "<a href=\"Region.asp\">Region</a>", "<a href=\"OrderDetails.asp\">Order Details</a>",
          "<a href=\"BadName_b___.asp\">Bad \"Name\" &lt;b&gt;%&gt;</a>"}},
        {form,
         {"<form action=\"Customer.asp\" method=\"post\" id=\"form1\" name=\"form1\">",
          "<input type=\"password\" name=\"UserPassword\" size=\"48\">", "<input name=\"Order Date\" size=\"48\">",
          "value=\"Save\"", "value=\"Cancel\""}},
    };
    for (const auto &page : pages) {
        // Tags each failure with the page's file so the two pages can be told apart.
        SCOPED_TRACE(page.file.toStdString());
        const Loaded l = openInChromium(browser, page.file, dir.filePath("profile"));
        ASSERT_TRUE(l.ran) << l.log.toStdString();
        // The expected strings are matched against the DOM as Chromium serializes it, not against
        // the file as written.
        for (const QString &part : page.mustContain) EXPECT_TRUE(l.dom.contains(part)) << part.toStdString() << "\n" << l.dom.toStdString();
        EXPECT_FALSE(l.log.contains("Uncaught")) << l.log.toStdString();
        // If "<b>%" showed up raw, the browser would have parsed part of the table name as markup.
        EXPECT_FALSE(l.dom.contains("<b>%")) << "the table name stays text";
    }
}
