// The pages of a generated classic-ASP application (server-side VBScript over ADO) and of the
// static HTML entry form, as pure functions of a loaded table description and options. Every
// emitted line ends in CR LF.
//
// Values that come from outside reach the generated SQL only coerced (IDs and numbers) or
// through Pad (texts and dates), and reach the page only HTML- or URL-encoded. Names from the
// user's database are written in the form their place needs: SQL names through AspSqlName,
// VBScript string literals with their quotes doubled, HTML text and attributes encoded, file
// names and links through AspFileStem.
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/codegen/routines/RoutineOptions.h"

#include <QString>
#include <QStringList>

namespace dv::web {

// Where the pages' connection code gets its database from.
struct AspConnection {
    DbKind kind = DbKind::Other;
    QString dataSource;       // {DS}: the data-source entry as the main window shows it
    QString databaseInAsp;    // {DB}: the database file relative to the application's physical path
    bool isFile = false;      // a registered database file rather than a data source name
    QString user, password;   // the login; written only into the login file (AspLoginFile)
};

struct AspOptions {
    codegen::RoutineOptions routine;   // letter case and database kind
    AspConnection connection;
};

// The one place a table or column name is put into generated SQL.
QString AspSqlName(const QString &name, const codegen::RoutineOptions &options);

// {TF}: the table's name as it appears in file names and links (listing, edit and save pages):
// quotes, brackets and blanks removed, every other character that is not an ASCII letter,
// digit, "_" or "-" replaced by "_".
QString AspFileStem(const QString &listedTable);

// The file names of one table's pages.
QString AspListPageName(const QString &listedTable);   // {TF}.asp
QString AspEditPageName(const QString &listedTable);   // {TF}Edit.asp
QString AspSavePageName(const QString &listedTable);   // {TF}Save.asp
inline const QString kAspMainPageName = QStringLiteral("main.html");
inline const QString kAspPreviewPageName = QStringLiteral("TempEdit.asp");
// The include file that holds the login of a data source name; never served as text.
inline const QString kAspLoginFileName = QStringLiteral("DbLogin.asp");

// True when the connection code of this kind carries a user and password (read from the
// login file).
bool AspUsesLogin(const AspConnection &connection);
// The login file's text.
QString AspLoginFile(const AspConnection &connection);

// The pages.
QString ASPMainPage(const QString &title, const QString &dataSourceText, const QStringList &tables);
QString ASPListPage(const codegen::TableDescription &table, const AspOptions &options);
QString ASPEditPage(const codegen::TableDescription &table, const AspOptions &options);
QString ASPSavePage(const codegen::TableDescription &table, const AspOptions &options);
QString HTMLFormPage(const codegen::TableDescription &table);

// Fragments shared by the pages.
QString ASPConnectionCode(const AspConnection &connection);
enum class AspPage { List, Edit, Save };
QString ASPCodeHead(AspPage page, const AspConnection &connection);
QString ASPIIfBlock();
QString ASPStringReplaceBlock(DbKind kind);
QString ASPPutSpacesInLabelsBlock();
QString ASPCoercionBlock();
// The same with the kind's SqlBoolean where it writes Yes/No values as words.
QString ASPCoercionBlock(DbKind kind);
QString ASPFillHTMLTable(const codegen::TableDescription &table, const AspOptions &options);
QString ASPListQuery(const codegen::TableDescription &table, const AspOptions &options);
QString ASPRowSection(const codegen::TableDescription &table, const AspOptions &options);
QString ASPSavePrep(const codegen::TableDescription &table, const AspOptions &options);
QString ASPDuplicateCheck(const codegen::TableDescription &table, const AspOptions &options);
QString ASPUpdateStatement(const codegen::TableDescription &table, const AspOptions &options);

} // namespace dv::web
