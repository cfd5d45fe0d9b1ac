/*
 * Writes a generated classic-ASP application, a single preview page or a static HTML form into a
 * directory under the web root. WriteAspApplication runs a private AspRun through four steps in a
 * fixed order: directory checks, the database rules check, creating and loading form fields, then
 * writing the pages. Each step either returns true or records an outcome and message in the shared
 * result and returns false, so the first failure ends the chain. Every file goes through
 * WriteWebFile, which converts the text to Windows-1252, appends CR LF and overwrites without
 * following links.
 */
#include "main/web/AspRun.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/routines/RoutineColumns.h"
#include "main/store/Cp1252.h"
#include "main/store/ErrorReport.h"
#include "main/store/InternalDb.h"
#include "main/web/AspLocations.h"
#include "platform/paths/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dv::web {

namespace {

QString unableToWrite(const QString &path, const QString &error)
{
    // The message puts the path in native separators between blank lines, then the cause.
    return QStringLiteral("Unable to write to file: \n\n") + QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + error;
}

class AspRun {
public:
    AspRun(codegen::UserSource &source, const AspRunSettings &settings, AspRunEvents &events)
        : m_source(source), m_settings(settings), m_events(events)
    {
    }

    AspRunResult run()
    {
        try {
            // When every step passes, the outcome is set to Written; otherwise the failing step's
            // stop has already set it.
            if (checkDirectories() && verify() && formFields() && writePages()) m_result.outcome = AspOutcome::Written;
        } catch (const db::Error &e) {
            // A database error from any step ends the run as Failed, and the files already written
            // stay listed in the result.
            stop(AspOutcome::Failed, StandardErrorText(e.number(), e.description()));
        }
        return m_result;
    }

private:
    // Returns false so that a step can end with return stop(...).
    bool stop(AspOutcome outcome, const QString &message)
    {
        m_result.outcome = outcome;
        m_result.message = message;
        return false;
    }

    bool cancelled()
    {
        if (!m_events.cancelRequested()) return false;
        // Records the cancellation but returns true, meaning "cancelled"; callers turn that into
        // their own false.
        return stop(AspOutcome::Cancelled, kAspProcessCancelled), true;
    }

    bool checkDirectories()
    {
        if (m_settings.projectDirectory.trimmed().isEmpty()) return stop(AspOutcome::Refused, kSelectAspDirectoryFirst);
        // The project directory must lie under the web root, and its relative part is kept in the
        // result.
        const std::optional<QString> sub = WebSubdirectory(m_settings.rootDirectory, m_settings.projectDirectory);
        if (!sub) return stop(AspOutcome::Refused, kNotASubdirectory);
        m_result.subdirectory = *sub;
        // This is checked after the subdirectory is recorded, so a refusal for having no tables
        // still carries the subdirectory.
        if (m_settings.tables.isEmpty()) return stop(AspOutcome::Refused, QStringLiteral("You must select at least one table"));
        if (const QString refusal = AspTargetRefusal(m_settings.projectDirectory, m_settings.protectedDirs);
            !refusal.isEmpty())
            return stop(AspOutcome::Refused, refusal);
        return true;
    }

    // Step 1 (and 2, which has nothing of its own for web pages).
    bool verify()
    {
        if (const std::optional<QString> refusal = codegen::VerifyDb(m_source, m_settings.tables)) {
            // On failure AnalyzeData is never reported; on success both steps are reported done
            // together.
            m_events.stepFinished(AspStep::VerifyDatabase, false);
            return stop(AspOutcome::RulesCheckFailed, *refusal + QStringLiteral("\n\n") + kRulesCheckFailedText);
        }
        m_events.stepFinished(AspStep::VerifyDatabase, true);
        m_events.stepFinished(AspStep::AnalyzeData, true);
        return true;
    }

    // One store connection for every table: each open and close of the store costs more than
    // a table's form fields.
    bool formFields()
    {
        auto store = OpenInternalDb();
        bool stopped = false;
        // The callback gets each table's index and whether fields were just created; returning
        // false stops the remaining tables.
        codegen::CreateFormFieldsIfNoneExist(*store, m_source, m_settings.tables, [&](int i, bool created) {
            // The summary names a table by its own name, not in the kind's quotes.
            if (created) m_events.summary(kCreatingFormFieldsFor + UnquoteName(m_settings.tables.at(i), m_source.kind()));
            stopped = cancelled();
            return !stopped;
        });
        // Descriptions are loaded only when the run was not cancelled, and the store is closed
        // either way.
        if (!stopped) m_tables = codegen::LoadTableDescriptions(*store, m_source, m_settings.tables);
        CloseInternalDb(store);
        return !stopped;
    }

    bool write(const QString &name, const QString &text, bool privateFile = false)
    {
        const QString dir = QDir::cleanPath(m_settings.projectDirectory);
        if (const QString error = WriteWebFile(dir, name, text, privateFile); !error.isEmpty()) {
            m_events.stepFinished(AspStep::GenerateSourceCode, false);
            return stop(AspOutcome::Unwritable, error);
        }
        const QString path = QDir(dir).filePath(name);
        // Each written file is recorded by its full path, in writing order.
        m_result.written << path;
        m_events.summary(QDir::toNativeSeparators(path));
        return true;
    }

    // Writes one file per loaded table, named by fileName from the listed table and filled by
    // page; a cancellation is noticed after each file, so the earlier files remain on disk.
    template <typename Page>
    bool writeEach(QString (*fileName)(const QString &), Page page)
    {
        for (const codegen::TableDescription &t : m_tables) {
            if (!write(fileName(t.table), page(t, m_settings.options))) return false;
            if (cancelled()) return false;
        }
        return true;
    }

    bool writePages()
    {
        // The main page lists allTables, not only the tables selected for generation.
        if (!write(kAspMainPageName, ASPMainPage(m_settings.projectName, m_settings.options.connection.dataSource,
                                                 m_settings.allTables)))
            return false;
        // The login file is written only for connections that carry a login, and it is written as
        // a private file.
        if (AspUsesLogin(m_settings.options.connection) &&
            !write(kAspLoginFileName, AspLoginFile(m_settings.options.connection), true))
            return false;
        if (cancelled()) return false;
        // All list pages are written first, then all edit pages, then all save pages.
        if (!writeEach(AspListPageName, ASPListPage) || !writeEach(AspEditPageName, ASPEditPage) ||
            !writeEach(AspSavePageName, ASPSavePage))
            return false;
        // GenerateSourceCode is reported as successful only after every file is written.
        m_events.stepFinished(AspStep::GenerateSourceCode, true);
        return true;
    }

    codegen::UserSource &m_source;
    const AspRunSettings &m_settings;
    AspRunEvents &m_events;
    QList<codegen::TableDescription> m_tables;
    AspRunResult m_result;
};

} // namespace

QString AspTargetRefusal(const QString &projectDirectory, const codegen::ProtectedDirectories &protectedDirs)
{
    if (const QString refusal =
            codegen::ProjectDirectoryRefusal(projectDirectory, protectedDirs, codegen::GeneratedFiles::WebPages);
        !refusal.isEmpty())
        return refusal;
    // After the shared protected-directory rules, this also refuses a symbolic link and an
    // existing path that is not a directory.
    const QFileInfo info(QDir::cleanPath(projectDirectory));
    if (info.isSymLink())
        return QStringLiteral("The directory %1 is a symbolic link; choose the directory it points to.")
            .arg(QDir::toNativeSeparators(info.filePath()));
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 is a file, not a directory.").arg(QDir::toNativeSeparators(info.filePath()));
    return QString();
}

QString WriteWebFile(const QString &directory, const QString &name, const QString &text, bool privateFile)
{
    const QString path = QDir(directory).filePath(name);
    // A run writes many files into one directory: look before trying to create it.
    if (!QFileInfo(directory).isDir() && !QDir().mkpath(directory))
        return unableToWrite(path, QStringLiteral("The directory could not be created."));
    QByteArray bytes = toWindows1252(text);
    // Every file ends with one extra CR LF after its text.
    bytes.append("\r\n", 2);
    // Never through a link, a hard link or another user's file planted in the directory (nor
    // a FIFO that would hang the open); the login file is owner-only.
    QString error;
    // Ordinary pages get mode 0644; the private login file gets 0600.
    if (!overwriteFileSafely(path, bytes, &error, privateFile ? 0600 : 0644, privateFile))
        return unableToWrite(path, error);
    return QString();
}

AspRunResult WriteAspApplication(codegen::UserSource &source, const AspRunSettings &settings, AspRunEvents &events)
{
    return AspRun(source, settings, events).run();
}

PreviewResult WriteAspPreview(const codegen::TableDescription &table, const AspOptions &options, const QString &root,
                              const QString &projectDirectory, const codegen::ProtectedDirectories &protectedDirs)
{
    PreviewResult r;
    // Unlike a full run, a blank web root is refused here as well.
    if (root.trimmed().isEmpty() || projectDirectory.trimmed().isEmpty()) {
        r.message = kPreviewDirectoriesMissing;
        return r;
    }
    const std::optional<QString> sub = WebSubdirectory(root, projectDirectory);
    if (!sub) {
        r.message = kNotASubdirectory;
        return r;
    }
    if (const QString refusal = AspTargetRefusal(projectDirectory, protectedDirs); !refusal.isEmpty()) {
        r.message = refusal;
        return r;
    }
    if (const QString error = WriteWebFile(QDir::cleanPath(projectDirectory), kAspPreviewPageName,
                                           ASPEditPage(table, options));
        !error.isEmpty()) {
        r.message = error;
        return r;
    }
    // The key of the table's own ID column, so the preview opens its first row.
    const QString key = table.count() > 0 ? codegen::RoutineTableOf(table, options.routine).columns.at(0).Cu : QString();
    r.written = true;
    r.address = LocalhostAddress(*sub, kAspPreviewPageName + QStringLiteral("?mlng=e&mlng") + key + QStringLiteral("=1"));
    return r;
}

// The form uses the same file stem as the table's ASP pages, with .html appended.
QString HtmlFormFileName(const QString &listedTable) { return AspFileStem(listedTable) + QStringLiteral(".html"); }

std::optional<QString> HtmlFormRefusal(const codegen::TableDescription &table)
{
    // The page is written in Windows-1252: a name outside it would come out as "?" and two
    // such inputs could share one name.
    if (!codegen::FitsCodePage(table.table)) return codegen::CodePageTableMessage(table.table);
    for (const ColumnInfo &c : table.columns.columns)
        if (!codegen::FitsCodePage(c.name)) return codegen::CodePageColumnMessage(c.name, table.table);
    return std::nullopt;
}

QString WriteHtmlForm(const codegen::TableDescription &table, const QString &projectDirectory,
                      const codegen::ProtectedDirectories &protectedDirs, QString *error)
{
    const QString dir = QDir::cleanPath(projectDirectory);
    // The code-page check, the directory refusal and the write run in that order, and the first
    // problem skips the rest. The problem goes out through error when one is given, and an empty
    // string is returned; on success the written file's path is returned.
    QString problem = HtmlFormRefusal(table).value_or(QString());
    if (problem.isEmpty()) problem = AspTargetRefusal(dir, protectedDirs);
    if (problem.isEmpty()) problem = WriteWebFile(dir, HtmlFormFileName(table.table), HTMLFormPage(table));
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return QString();
    }
    return QDir(dir).filePath(HtmlFormFileName(table.table));
}

} // namespace dv::web
