// Every file of a whole generated project must be something VB6 would load and compile, as far as
// the load checker can judge: the project for every table of the sample database and of Chinook
// (a schema nobody here wrote), with widths measured from their data.
#include "VbLoadCheck.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"
#include "main/store/InternalDb.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace dv;
using namespace dv::codegen;

namespace {

class NoEvents : public GenerationEvents {
public:
    void stepStarted(GenerationStep) override {}
    void stepFinished(GenerationStep, bool) override {}
    void summary(const QString &, bool) override {}
    bool cancelRequested() override { return false; }
};

struct Database {
    const char *name;
    QString file;
};

// Generates the project for every listed table of the file and checks each generated source file.
void GenerateAndCheck(const QString &dbFile, const QString &entry, bool measure)
{
    db::Connection conn;
    conn.setConnectionString(db::fileConnectionString(dbFile));
    conn.open();
    const QStringList listed =
        VisibleTables(ReadTableNames(conn, DbKind::Sqlite), TableFilter({}, {}), false, DbKind::Sqlite, false, false);
    UserSource source(conn, DbKind::Sqlite, entry, listed);
    // Tables the rules check refuses (a reserved column name such as Zone) stop a run
    // before any file is written; every other table goes into the project.
    QStringList tables;
    for (const QString &t : listed)
        if (!VerifyTable(source, t)) tables << t;
    ASSERT_GE(tables.size(), 3);

    QTemporaryDir out;
    VbProjectSettings settings;
    settings.projectName = entry;
    settings.directory = out.filePath("project");
    settings.tables = tables;
    settings.widths = {4000, !measure};
    settings.forms.routine = RoutineOptions{CasePreference::None, DbKind::Sqlite};
    settings.resourceDir = QStringLiteral(DORVANE_SOURCE_ASSETS "/vbproject");
    VbConnectionInfo connection;
    connection.dataSourceEntry = entry;
    NoEvents events;
    const GenerationResult r = WriteVbProject(source, settings, connection, DesignTextWidth(), events);
    ASSERT_EQ(int(r.outcome), int(GenerationOutcome::Written)) << r.message.toStdString();

    int checked = 0;
    const QDir dir(settings.directory);
    for (const QString &name : dir.entryList({"*.frm", "*.bas", "*.vbp"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());   // written in Windows-1252
        const QList<vbcheck::Violation> v = vbcheck::CheckVbFile(name, text);
        EXPECT_TRUE(v.isEmpty()) << entry.toStdString() << "/" << name.toStdString() << ":\n" << vbcheck::Describe(v);
        ++checked;
    }
    // The project, frmMain, frmAbout, the two modules and three forms per table.
    EXPECT_EQ(checked, 5 + 3 * tables.size());
}

class ProjectLoads : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
    }
    void TearDown() override { qunsetenv("DORVANE_HOME"); }
    QTemporaryDir home;
};

} // namespace

TEST_P(ProjectLoads, SampleDatabase)
{
    auto store = InternalDb::open();   // builds the sample database beside the store
    store->close();
    GenerateAndCheck(sampleDbPath(), "Sample", GetParam());
}

TEST_P(ProjectLoads, Chinook)
{
    const QString file = home.filePath("chinook.sqlite");
    ASSERT_TRUE(QFile::copy(DORVANE_SOURCE_ROOT "/tests/main/codegen/fixtures/Chinook_Sqlite.sqlite", file));
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    GenerateAndCheck(file, "Chinook", GetParam());
}

// Default widths, and widths measured from the data.
INSTANTIATE_TEST_SUITE_P(Widths, ProjectLoads, ::testing::Bool());
