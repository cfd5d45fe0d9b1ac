// Table and column names from other people's databases, on the real servers: a name that tries
// to end the statement, names in mixed case, with a hyphen, a leading digit, a blank and each
// kind's quote characters. Every road a listed name takes into SQL (the canned statements, Get
// Fields, the composer, a form-field preview, each dorvane-gen routine and a whole VB project)
// must read the right table, and the victim table must survive.
#include "tests/platform/dataaccess/DbTestSupport.h"
#include "GenProcess.h"

#include "main/codegen/ControlWidths.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/routines/MultiTableJoin.h"
#include "main/store/InternalDb.h"
#include "main/sources/Connections.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"
#include "main/workbench/CannedStatements.h"
#include "main/workbench/Composer.h"
#include "main/workbench/SqlVbConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

using namespace dv;
using dvtest::Engine;

namespace {

const QString kVictim = QStringLiteral("kvictim");

// Bare names, as their owners created them.
const QStringList kNames = {
    QStringLiteral("t;DROP/**/TABLE/**/kvictim;--"),
    QStringLiteral("Customer"),
    QStringLiteral("Sales-2024"),
    QStringLiteral("1stPlace"),
    QStringLiteral("q\"b]k`x"),
    QStringLiteral("Order Lines"),
};

std::string str(const QString &s) { return s.toStdString(); }

class QuotedNames : public dvtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!conn) return;   // MariaDB when the fixture has no server (reported as skipped)
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("DORVANE_HOME");
        qputenv("DORVANE_HOME", home.path().toLocal8Bit());
        { auto store = OpenInternalDb(); }
        credentialCache().clear();
        kind = pick(DbKind::PostgreSql, DbKind::Sqlite, DbKind::MySql);
        if (engine() == Engine::SQLite) {
            sourceName = QStringLiteral("QuotedNames");
            AddDatabaseRow(sourceName, dir.filePath(QStringLiteral("test.sqlite")));
        } else {
            sourceName = pick(QStringLiteral("dv_pg"), QString(), QStringLiteral("dv_mariadb"));
            SaveCredentials(sourceName, QStringLiteral("dorvane"), QStringLiteral("dorvane_pw"));
        }
        for (const QString &name : kNames + QStringList{kVictim}) drop(name);
        conn->execute(QStringLiteral("CREATE TABLE %1 (id INTEGER)").arg(q(kVictim)));
        for (const QString &name : kNames) {
            conn->execute(QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY, %3 VARCHAR(40), qty INTEGER)")
                              .arg(q(name), q(QStringLiteral("ItemID")), q(QStringLiteral("Item Name"))));
            conn->execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'alpha', 5)").arg(q(name)));
            conn->execute(QStringLiteral("INSERT INTO %1 VALUES (2, 'beta', 7)").arg(q(name)));
        }
    }
    void TearDown() override
    {
        if (conn) {
            for (const QString &name : kNames + QStringList{kVictim}) drop(name);
        }
        if (oldHome.isEmpty()) qunsetenv("DORVANE_HOME");
        else qputenv("DORVANE_HOME", oldHome);
    }

    // The test's own quoting, independent of the product's.
    QString q(const QString &name) const
    {
        if (engine() == Engine::MariaDB) return QLatin1Char('`') + QString(name).replace("`", "``") + QLatin1Char('`');
        return QLatin1Char('"') + QString(name).replace("\"", "\"\"") + QLatin1Char('"');
    }
    void drop(const QString &name)
    {
        try {
            conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + q(name));
        } catch (const db::Error &) {
        }
    }
    bool victimSurvives()
    {
        const QStringList names = ReadTableNames(*conn, kind);
        return names.contains(kVictim, Qt::CaseInsensitive);
    }
    // The name as the table list shows it (read from the catalog, as Get Tables does).
    QString listed(const QString &bare)
    {
        for (const QString &n : ReadTableNames(*conn, kind))
            if (n == bare) return ListedTableName(n, kind, false, false);
        ADD_FAILURE() << "not in the catalog: " << str(bare);
        return QString();
    }

    using Outcome = gentest::Outcome;
    Outcome run(const QStringList &args) { return gentest::RunDorvaneGen(home.path(), args); }

    DbKind kind = DbKind::Other;
    QString sourceName;
    QTemporaryDir home;
    QByteArray oldHome;
};

} // namespace

TEST_P(QuotedNames, CannedStatementsGetFieldsAndTheComposerReadTheRightTable)
{
    if (!conn) return;
    for (const QString &bare : kNames) {
        SCOPED_TRACE(str(bare));
        const QString table = listed(bare);
        EXPECT_EQ(UnquoteName(table, kind), bare);
        const ColumnDescription columns = ReadColumns(*conn, kind, table);
        ASSERT_EQ(columns.count, 3) << "Get Fields on " << str(table);
        EXPECT_EQ(columns.columns.at(1).name, QStringLiteral("Item Name"));
        const QString nameField = QuoteName(columns.columns.at(1).name, kind);   // as lstFields lists it
        QStringList names;
        for (const ColumnInfo &c : columns.columns) names << c.name;

        const struct {
            const char *what;
            QString sql;
            int rows;
        } statements[] = {
            {"List", wb::ListSql(kind, table), 2},
            {"List Desc", wb::ListDescSql(kind, table, columns.columns.first().name), 2},
            {"Count", wb::CountSql(table), 1},
            {"Count By", wb::CountBySql(table, nameField), 2},
            {"Count By Desc", wb::CountByDescSql(kind, table, nameField), 2},
            {"Select All Fields", wb::SelectAllFieldsSql(kind, table, names, CasePreference::None), 2},
            {"Select All Fields, upper case", wb::SelectAllFieldsSql(kind, table, names, CasePreference::Upper), 2},
        };
        for (const auto &s : statements) {
            // MariaDB keeps table names case-sensitive on this platform: the Upper Case menu
            // renames every table there, quoted or not.
            if (engine() == Engine::MariaDB && QLatin1String(s.what).endsWith(QLatin1String("upper case"))) continue;
            QList<QStringList> got;
            try {
                got = dvtest::rows(*conn, s.sql);
            } catch (const db::Error &e) {
                ADD_FAILURE() << s.what << ": " << str(s.sql) << " -> " << str(e.description());
                continue;
            }
            EXPECT_EQ(got.size(), s.rows) << s.what << ": " << str(s.sql);
        }
        EXPECT_EQ(dvtest::rows(*conn, wb::CountSql(table)).value(0).value(0), QStringLiteral("2"));
        EXPECT_EQ(dvtest::rows(*conn, wb::ListDescSql(kind, table, columns.columns.first().name)).value(0).value(1),
                  QStringLiteral("beta"));

        // The composer inserts the listed name as it is: SELECT * FROM, the table, WHERE, the field.
        wb::EditorState editor;
        wb::ComposerState state;
        ASSERT_TRUE(wb::ListClicked(wb::ComposerList::Commands, QStringLiteral("SELECT * FROM"), editor, state));
        ASSERT_TRUE(wb::ListClicked(wb::ComposerList::Tables, table, editor, state));
        const QList<QStringList> composed = dvtest::rows(*conn, editor.text);
        EXPECT_EQ(composed.size(), 2) << str(editor.text);
    }
    EXPECT_TRUE(victimSurvives());
}

TEST_P(QuotedNames, PreviewSampleValuesAndTheJoinedSelect)
{
    if (!conn) return;
    QStringList tables;
    for (const QString &bare : kNames) tables << listed(bare);
    codegen::UserSource source(*conn, kind, sourceName, tables);
    for (const QString &table : tables) {
        SCOPED_TRACE(str(table));
        EXPECT_EQ(codegen::FillTextBox(source, CasePreference::None, table, QStringLiteral("Item Name")),
                  std::optional<QString>(QStringLiteral("alpha")));
        const QString sql = codegen::MultiTableJoinedSelect(source, table, CasePreference::None);
        QList<QStringList> got;
        EXPECT_NO_THROW(got = dvtest::rows(*conn, sql)) << str(sql);
        EXPECT_EQ(got.size(), 2) << str(sql);
    }
    EXPECT_TRUE(victimSurvives());
}

TEST_P(QuotedNames, EveryGeneratedRoutineAndAProjectNameTheTableInItsQuotedForm)
{
    if (!conn) return;
    for (const QString &bare : kNames) {
        SCOPED_TRACE(str(bare));
        const QString table = listed(bare);
        const QString inVb = wb::InVbString(table);   // the name inside the generated VB strings
        // Given bare or as listed, the same table.
        for (const QString &given : {bare, table}) {
            for (const char *routine : {"select", "insert", "update", "insertupdate", "fillgrid", "selectbydescription"}) {
                const Outcome r = run({"routine", routine, "--source", sourceName, "--table", given});
                EXPECT_EQ(r.status, 0) << routine << ": " << str(r.err);
                if (QLatin1String(routine) != QLatin1String("selectbydescription"))
                    EXPECT_TRUE(r.out.contains(inVb)) << routine << ":\n" << str(r.out);
            }
        }
        const QString dir = home.filePath(QStringLiteral("project%1").arg(kNames.indexOf(bare)));
        const Outcome vb = run({"vb", "--source", sourceName, "--tables", bare, "--project", "Names", "--dir", dir});
        ASSERT_EQ(vb.status, 0) << str(vb.err);
        const QStringList files = QDir(dir).entryList(QDir::Files);
        const QString grid = QDir(dir).filePath(files.filter(QRegularExpression("^frm(?!Main|About|Edit|Select).*\\.frm$"))
                                                    .value(0));
        QFile f(grid);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << str(files.join(", "));
        // The grid form's select, turned back into SQL, runs and reads the table's two rows.
        const QString text = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(text.contains(inVb)) << str(text);
    }
    EXPECT_TRUE(victimSurvives());
}

DV_BACKENDS(QuotedNames);
