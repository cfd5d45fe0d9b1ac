// Everything a database kind decides, in one table: how the kind is recognised (driver
// description, file extension), how its statements limit rows, how it quotes names, which types
// the data transfer creates, and where its table list comes from. Features ask this table and
// never compare kind names themselves; a kind added to DbKind without its row does not compile.
#pragma once

#include "main/store/GeneratorOptions.h"
#include "main/store/Module1.h"
#include "platform/dataaccess/DriverFamily.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace dv {

// Other stands for a driver the program has not been taught (its stored name is "").
enum class DbKind { Other, Access, SqlServer, MySql, Oracle, PostgreSql, Sqlite };
// The last value of DbKind: a kind added after it must move this along.
inline constexpr DbKind kLastKind = DbKind::Sqlite;
inline constexpr int kKindCount = static_cast<int>(kLastKind) + 1;

// How a statement limits its rows.
enum class RowLimit { None, Top, SetRowCount, RowNum, Limit };

// Where a row limit is used: the workbench's canned List/List Desc, its Select All Fields, the
// selects the generators write into VB code, the sample rows read for form previews and control
// widths, the listing page of a generated web application.
enum class RowLimitUse { CannedList, CannedColumns, GeneratedSelect, SampleRows, WebList };

// The words that hold a select to some number of rows, by where they stand in it; "" where the
// limit has none there.
struct RowLimitWords {
    QString before;      // a statement of its own ahead of the select: "SET ROWCOUNT n"
    QString head;        // between SELECT and the column list: "Top n"
    QString condition;   // a WHERE condition: "ROWNUM <= n"
    QString tail;        // after the whole select: "LIMIT n"
};

// The letter case an unquoted name must have to mean itself.
enum class PlainCase { Any, Lower, Upper };

// Whether the server tells names apart by letter case, and so whether a name may be re-cased
// (the Case preference) and still name the same object.
enum class NameCase {
    Ignored,        // never: any name may be re-cased
    FoldsUnquoted,  // unquoted names are folded, quoted ones are exact: only a plain name is re-cased
    AskServer,      // the server's setting decides (MySQL's lower_case_table_names); exact until known
};

// What a name names: case rules differ between tables and columns on some kinds.
enum class NameRole { Table, Column };

// Column types the data transfer creates in a new table of the kind.
struct TransferTypes {
    const char *boolean, *integer, *bigInteger, *single, *dbl, *decimal, *otherNumber;
    const char *date, *time, *timestamp, *binary, *longText;
    const char *boundedText;        // %1 is the length
    int boundedTextClamp;           // a longer length is cut to this (0: none)
    int boundedTextLimit;           // a longer length becomes longText (0: none)
    const char *declaredDecimal;    // numeric(p,s) of a declared decimal column, without "(p,s)"
    bool declaredDecimalTakesScale; // false: the name alone
    const char *unknownScale;       // appended when precision and scale are unknown
    bool rowArrays;                 // a new table is filled through typed arrays of rows
};

struct KindRules {
    DbKind kind;                            // the row's own kind (the table is in enum order)
    const char *name;                       // as stored and shown: "Access", "SQL Server", …, "" for Other
    const char *const *driverTexts;         // recognition: any of these in the driver description
    const char *const *fileExtensions;      // registered database files of the kind (lower case)
    db::DriverFamily driverFamily;          // handed to its connections: the data layer's workarounds
                                            // for the kind's ODBC driver (Unknown: told from the driver)
    RowLimit cannedList, cannedColumns, generatedSelect, sampleRows, webList;
    int generatedSelectRows;                // the rows a generated select reads
    bool ordersByCountAlias;                // "ORDER BY Count" may name the "Count(*) as Count" column
    bool copiesByCreateAs;                  // a table is copied by CREATE TABLE … AS SELECT (the kind
                                            // cannot run SELECT … INTO a new table)
    char16_t quoteOpen, quoteClose;         // the close character is doubled inside a quoted name
    PlainCase plainCase;
    NameCase tableCase, columnCase;         // may a table's, a column's name be re-cased
    const char *const *reservedWords;       // upper case, sorted: words that name nothing unquoted
    bool tablesFromCatalog;                 // else INFORMATION_SCHEMA.TABLES
    bool columnsInCatalogOrder;             // the column catalog's order is the table's order
    bool runsJoinedSelects;                 // the driver runs a select joined over aliased tables
    bool hidesAccessObjects;                // "~sq_…" query definitions, "f_…_Data" attachment tables
    // Quoted forms a statement of the kind may hold besides '…' and "…" (left untouched when the
    // statement text is rewritten before it is sent).
    bool readsBrackets, readsBackticks, backslashEscapes, dollarQuotes;
    // The comments a statement of the kind may hold besides "--" to the end of the line and /* */.
    bool hashComments;                      // "#" to the end of the line
    bool dashCommentNeedsBlank;             // "--" opens a comment only before a blank or control
                                            // character ("a--1" is a minus minus)
    bool nestedComments;                    // /* /* */ */ is one comment
    bool executableComments;                // /*! ... */ and /*M! ... */ hold code the server runs
    bool holdsDeclaredLength;               // text values are held to their declared length
    const char *columnDictionarySql;        // Get Fields runs this + the quoted table name instead of
                                            // reading the column catalog (nullptr: the catalog)
    const char *const *systemTablePrefixes; // a table name starting with one of these (any case) is
                                            // the database's own
    const char *deleteFrom;                 // the words before the table of a DELETE statement
    // The web pages' ADO open statement, VBScript: for a registered database file ("%1": the file
    // under the application's physical path; nullptr: opened as its data source) and for a data
    // source ("%1": its name; nullptr: opened as a file). A login, when used, comes from the
    // gDbUID and gDbPWD of the login file.
    const char *aspOpenFile;
    const char *aspOpenSource;
    bool aspUsesLogin;
    bool vbOpensFileByPath;                 // generated VB code opens a registered file of the kind by
                                            // its path rather than through a data source
    const char *missingFileMessage;         // said, with the path, when a registered file is gone
    TransferTypes transfer;
    // The number of CR LF pairs in a value ("%1": the value), for summing up the rows of many
    // selects in one statement (WITH lists with column names, UNION ALL); nullptr: each select
    // is read on its own.
    const char *lineBreakCountSql;

    // Generated code (VB routines and forms, ASP pages): the literals a Yes/No value is written
    // as in a statement; nullptr for both: the number the check box or input holds.
    const char *booleanTrue;
    const char *booleanFalse;
};

const KindRules &RulesOf(DbKind kind);
RowLimit RowLimitOf(DbKind kind, RowLimitUse use);
// The words that hold a select of the kind to `rows` rows where it is used that way.
RowLimitWords RowLimitWordsOf(DbKind kind, RowLimitUse use, int rows);
// The web pages' open statement for a database of the kind ("" when the kind has none).
QString AspOpenStatement(DbKind kind, bool isFile, const QString &dataSource, const QString &fileInApp);
// True when the kind writes Yes/No values as words (true/false) rather than as numbers.
bool HasBooleanLiterals(DbKind kind);

// The stored/shown name of a kind, and back ("MariaDB" reads as MySQL; anything unknown is Other).
QString KindName(DbKind kind);
DbKind KindFromName(QStringView name);

// Kind of a DSN from its driver description: case-insensitive substring test, first kind wins.
DbKind KindFromDriver(QStringView driverDescription);
// Kind of a registered database file from its extension; nullopt for an extension no kind reads.
std::optional<DbKind> KindFromFile(QStringView fileSpec);
// "*.mdb", "*.accdb", …: the files some kind reads, for file pickers.
QStringList DatabaseFilePatterns();

// True when the name, in any letter case, is one of the kind's reserved words.
bool IsReservedWord(QStringView name, DbKind kind);
// True when the name means itself unquoted: ASCII letters, digits and "_", not starting with a
// digit, in the kind's plain letter case, and none of the kind's reserved words.
bool IsPlainName(QStringView name, DbKind kind);
// The name in the kind's quotes, the close character doubled.
QString QuotedName(QStringView bare, DbKind kind);
// The name as SQL of the kind takes it: unchanged when plain, else quoted.
QString QuoteName(QStringView bare, DbKind kind);
// True when the text is one quoted name of the kind (enclosing pair, close characters doubled).
bool IsQuotedName(QStringView text, DbKind kind);
// The bare name of a listed name: exactly one enclosing quote pair of the kind removed (and its
// doubled close characters undone); any other text is returned as it is.
QString UnquoteName(QStringView listed, DbKind kind);
// The listed form of a name read from the catalog (nothing trimmed, nothing taken for quotes):
// the case preference applied where it keeps the name meaning the same object, quoted where
// the kind needs it.
QString ListedFromBare(QStringView bare, DbKind kind, CasePreference preference,
                       bool serverIgnoresTableCase = false);
// The case preference as it may be applied to names of that role: Normal where re-casing could
// name another object (tables of a kind that asks the server, unless serverIgnoresTableCase).
CasePreference SafeCase(DbKind kind, NameRole role, CasePreference preference, bool serverIgnoresTableCase = false);
// A name as listed (a table or a column from the lists) re-cased where that keeps its meaning,
// for the Case menu: quoted names of a kind whose quotes keep case, and tables of a server that
// tells their case apart, stay as they are.
QString RecasedListedName(QStringView listed, DbKind kind, NameRole role, CasePreference preference,
                          bool serverIgnoresTableCase = false);
// A name as listed (a table from the list, a stored lookup table), made ready for SQL again with
// a case preference: trimmed; a name in the kind's quotes is re-cased only where that keeps its
// meaning; an identifier is only re-cased (the kinds that fold unquoted names fold it back); an
// earlier listed form ("[x y]") or any other text is quoted as a bare name.
QString ListedName(QStringView listed, DbKind kind, CasePreference preference, bool serverIgnoresTableCase = false);
// A bare name (a column read from the catalog) for SQL: ListedFromBare with the column's case
// rule; a name that already is in the kind's quotes is not quoted twice. Nothing is trimmed: a
// catalog name with a blank at its ends is another name than the one without.
QString SqlNameOfBare(QStringView bare, DbKind kind, CasePreference preference);
// A column name as SQL of its kind takes it: nothing trimmed, the case preference applied
// (not to a quoted name of a kind whose quoted names are case-sensitive), and quoted in the
// kind's way unless it is a plain name ("[Order Details]" for Access and SQL Server,
// "\"Customer\"" for PostgreSQL). A name already in that quoted form is not quoted again.
// Table names as listed go through ListedName instead.
QString CaseAndBrackets(const QString &name, CasePreference preference, DbKind kind);

// The bare name of a name in any kind's quotes ([x], "x", `x`), for code that does not know the
// kind of the name it was given; any other text is returned as it is.
QString UnquoteAnyKind(QStringView listed);

// The form a bare name was listed in before names were quoted per kind ("[x y]" for a name
// with a blank, else the name itself): rows stored under it are still found.
QString EarlierListedName(QStringView listed, DbKind kind);
// The bare names a table given as listed may stand for, first to last, without repeats: the name
// in the kind's quotes unquoted, in its earlier listed form ("[x y]") unquoted, and as given.
QStringList BareNameCandidates(QStringView listed, DbKind kind);


} // namespace dv
