// A data source opened by its registered name and its columns read without any window: the
// registry, the current source, the connection and schema discovery as a program without
// widgets (a command-line generator) uses them.
#include "SourcesTestSupport.h"

#include "main/store/InternalDb.h"
#include "main/store/ProcessTrace.h"
#include "main/sources/CurrentSource.h"
#include "main/sources/Schema.h"

#include <QFile>

using namespace dv;

namespace {

// Hooks that record instead of showing anything; a login would need a window, so it fails.
struct Hooks {
    QStringList messages, errors;
    int logins = 0;
    OpenDbHooks hooks()
    {
        OpenDbHooks h;
        h.message = [this](const QString &t) { messages << t; };
        h.standardError = [this](const db::Error &e, bool) { errors << StandardErrorText(e.number(), e.description()); };
        h.login = [this](const QString &) -> std::optional<Credentials> {
            ++logins;
            return std::nullopt;
        };
        return h;
    }
};

bool loaded(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

TEST(Headless, ThisProgramRunsWithoutQtWidgets)
{
    EXPECT_TRUE(loaded("libQt6Core"));
    EXPECT_FALSE(loaded("libQt6Widgets"));
    EXPECT_FALSE(loaded("libQt6Gui"));
}

TEST(Headless, OpensTheRegisteredSampleByNameAndReadsColumnsWithTheirAdoTypes)
{
    SourcesHome home;
    ErrorRecorder shown;   // nothing may reach the message interface either
    // The first open of the store registers the sample database.
    { auto store = OpenInternalDb(); }

    const RegistryLoad registry = LoadDataSourceRegistry();
    ASSERT_FALSE(registry.storeError) << registry.storeError->what();
    const std::optional<CurrentSource> source = FindDataSource(registry.entries, QStringLiteral("Sample"), 30);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->kind, DbKind::Sqlite);
    EXPECT_FALSE(source->isDsn);
    EXPECT_EQ(source->timeoutSeconds, 30);
    EXPECT_TRUE(QFile::exists(source->dsnOrFile)) << source->dsnOrFile.toStdString();
    EXPECT_FALSE(FindDataSource(registry.entries, kInternalDatabaseName))
        << "the store's own row is never offered";

    Hooks hooks;
    ProcessTrace trace(QStringLiteral("dorvane-gen-1"));
    ColumnDescription columns;
    ASSERT_TRUE(GetColumns(*source, hooks.hooks(), QStringLiteral("Customers"), columns, &trace));
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('|').toStdString();
    EXPECT_TRUE(hooks.errors.isEmpty()) << hooks.errors.join('|').toStdString();
    EXPECT_EQ(hooks.logins, 0);
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();

    ASSERT_EQ(columns.count, 13);
    ASSERT_EQ(columns.columns.size(), 13);
    const struct { int index; const char *name; QList<int> types; const char *category; } expected[] = {
        {0, "CustomerID", {3}, "Number"},            // adInteger
        {1, "CompanyName", {200, 202}, "Text"},      // adVarChar / adVarWChar, as the driver reports
        {6, "RegionID", {3}, "Number"},
        {11, "DateTimeCreated", {135}, "Date"},      // adDBTimeStamp
    };
    for (const auto &e : expected) {
        const ColumnInfo &c = columns.columns[e.index];
        EXPECT_EQ(c.name, QString::fromLatin1(e.name));
        EXPECT_TRUE(e.types.contains(c.dataType)) << e.name << " is " << c.dataType;
        EXPECT_EQ(c.category, QString::fromLatin1(e.category)) << e.name;
    }
    EXPECT_EQ(columns.columns[1].maxLength, QStringLiteral("60"));
    // The steps went into the operation's own trace, newest first.
    EXPECT_TRUE(trace.text().startsWith(QStringLiteral("GetColumns-SUCCEEDED\r\nGetColumns-8\r\n")))
        << trace.text().toStdString();
    EXPECT_TRUE(trace.text().endsWith(QStringLiteral("GetColumns-1\r\ndorvane-gen-1\r\n")));

    // A bracketed name with a blank reads the same way on an open connection.
    auto conn = OpenDataSource(*source, hooks.hooks());
    ASSERT_NE(conn, nullptr);
    const ColumnDescription details = ReadColumns(*conn, source->kind, QStringLiteral("[Order Details]"));
    CloseDb(conn);
    ASSERT_GT(details.count, 0);
    EXPECT_EQ(details.columns[0].name, QStringLiteral("OrderDetailID"));
    EXPECT_EQ(details.columns[0].dataType, 3);
}

TEST(Headless, UnknownNamesAndMissingFilesAreReportedNotOpened)
{
    SourcesHome home;
    ErrorRecorder shown;
    { auto store = OpenInternalDb(); }
    const RegistryLoad registry = LoadDataSourceRegistry();
    EXPECT_FALSE(FindDataSource(registry.entries, QStringLiteral("No Such Source")));

    // A registered file that is gone: said by name through the hooks, no connection.
    const CurrentSource gone{QStringLiteral("Gone"), home.file(QStringLiteral("gone.db")), DbKind::Sqlite,
                             false, 60};
    Hooks hooks;
    ColumnDescription columns;
    columns.count = 5;
    EXPECT_FALSE(GetColumns(gone, hooks.hooks(), QStringLiteral("t"), columns));
    EXPECT_EQ(columns.count, 0);
    EXPECT_EQ(hooks.messages, QStringList{QStringLiteral("Could not find database file: ") + gone.dsnOrFile});
    EXPECT_FALSE(QFile::exists(gone.dsnOrFile));
}

TEST(Headless, WithoutTheStoreTheRegistryListsTheDsnsAlone)
{
    SourcesHome home;
    { auto store = OpenInternalDb(); }
    const RegistryLoad all = LoadDataSourceRegistry();
    const RegistryLoad dsnsOnly = LoadDataSourceRegistry(false);
    EXPECT_FALSE(dsnsOnly.storeError);
    for (const DataSourceEntry &e : dsnsOnly.entries) EXPECT_TRUE(e.isDsn) << e.name.toStdString();
    EXPECT_EQ(all.entries.size(), dsnsOnly.entries.size() + 1);   // + Sample
    EXPECT_EQ(all.entries.last().name, QStringLiteral("Sample"));
}
