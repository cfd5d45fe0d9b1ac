// The generation run: write checks, the rules check and form fields (step 1), the project files
// and the measured widths (step 2), the form and module files and the resources (step 3).
#include "main/codegen/project/VbProject.h"
#include "main/codegen/project/VbText.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/routines/MeasureWidths.h"
#include "main/store/Cp1252.h"
#include "main/store/ErrorReport.h"
#include "main/workbench/SqlVbConversion.h"
#include "platform/paths/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dv::codegen {

namespace {

const QString kTwoBreaks = QStringLiteral("\n\n");

QString unableToWrite(const QString &path, const QString &error)
{
    QString m = QStringLiteral("Unable to write to file: ") + kTwoBreaks + QDir::toNativeSeparators(path) + kTwoBreaks +
                error + kTwoBreaks;
    if (path.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        m += QStringLiteral("You are probably running this executable program file. ") + kTwoBreaks;
    return m + QStringLiteral("Make Sure This File Is Closed and can be written to first. Then try again.");
}

// Opens the file for writing without changing it; a file the check had to create is removed
// again, so a run that stops early leaves the directory as it found it.
QString checkWritable(const QString &path)
{
    QFile f(path);
    const bool existed = f.exists();
    if (QFileInfo(path).isDir()) return unableToWrite(path, QStringLiteral("Path/File access error"));
    if (const QString planted = unsafeTargetReason(path); !planted.isEmpty()) return unableToWrite(path, planted);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return unableToWrite(path, f.errorString());
    f.close();
    if (!existed) f.remove();
    return {};
}

// The file's Windows-1252 bytes and its last line break.
QByteArray fileBytes(const QString &text)
{
    QByteArray bytes = toWindows1252(text);
    bytes.append("\r\n", 2);
    return bytes;
}

class ProjectRun {
public:
    ProjectRun(UserSource &source, const VbProjectSettings &settings, const VbConnectionInfo &connection,
               const TextWidth &textWidth, GenerationEvents &events)
        : m_source(source), m_settings(settings), m_connection(connection), m_textWidth(textWidth), m_events(events),
          m_dir(settings.directory),
          m_resources(settings.resourceDir.isEmpty() ? VbProjectResourceDir() : settings.resourceDir)
    {
    }

    GenerationResult run()
    {
        try {
            if (prepare() && verify() && analyze() && generate()) m_result.outcome = GenerationOutcome::Written;
        } catch (const db::Error &e) {
            finishStep(false);
            stop(GenerationOutcome::Failed, StandardErrorText(e.number(), e.description()));
        }
        settleList();
        return m_result;
    }

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    RoutineOptions routineOptions() const { return m_settings.forms.routine; }

    bool stop(GenerationOutcome outcome, const QString &message)
    {
        m_result.outcome = outcome;
        m_result.message = message;
        return false;
    }

    void startStep(GenerationStep step)
    {
        m_step = step;
        m_inStep = true;
        m_events.stepStarted(step);
    }
    void finishStep(bool passed)
    {
        if (!m_inStep) return;
        m_inStep = false;
        m_events.stepFinished(m_step, passed);
    }

    // The fixed points where a cancel request is honoured: the files written so far stay.
    bool cancelled()
    {
        if (!m_events.cancelRequested()) return false;
        finishStep(false);
        m_events.summary(QStringLiteral("Generation stopped: the %1 files written so far are left in %2.")
                             .arg(m_result.written.size())
                             .arg(QDir::toNativeSeparators(m_dir.path())),
                         true);
        stop(GenerationOutcome::Cancelled, QStringLiteral("Process Cancelled By User."));
        return true;
    }

    // Every file this generation writes, by name.
    QStringList generatedNames() const
    {
        const QString &p = m_settings.projectName;
        QStringList names = {p + QStringLiteral(".vbw"), p + QStringLiteral(".vbp"), QStringLiteral("frmMain.frm"),
                             QStringLiteral("basModule1.bas"), QStringLiteral("basPrintGrid.bas")};
        if (m_settings.addAbout) names << QStringLiteral("frmAbout.frm");
        for (const TableStem &t : m_stems)
            names << QStringLiteral("frm") + t.stem + QStringLiteral(".frm")
                  << QStringLiteral("frmEdit") + t.stem + QStringLiteral(".frm")
                  << QStringLiteral("frmSelect") + t.stem + QStringLiteral(".frm");
        if (WritesSettingsFile(m_connection)) names << VBSettingsFileName(m_settings);
        names << QStringLiteral("frmMain.frx") << QStringLiteral("POINT06.ICO");
        return names;
    }

    // What must be writable before anything is written: the files, the list of them, and the
    // program a build of the project makes (it may be running).
    QStringList filesToWrite() const
    {
        return generatedNames() << kGeneratedFileList << m_settings.projectName + QStringLiteral(".exe");
    }

    bool prepare()
    {
        if (m_settings.directory.trimmed().isEmpty())
            return stop(GenerationOutcome::Refused,
                        QStringLiteral("A VB Project Directory where files will be written to must be selected first.  "
                                       "Click on the Browse button to select a VB Project Directory"));
        if (const QString refusal = ProjectDirectoryRefusal(m_settings.directory, m_settings.protectedDirs);
            !refusal.isEmpty())
            return stop(GenerationOutcome::Refused, refusal);
        if (m_settings.projectName.contains(u' '))
            return stop(GenerationOutcome::Refused, QStringLiteral("A VB Project Name without blanks must be given first."));
        if (m_settings.tables.isEmpty())
            return stop(GenerationOutcome::Refused, QStringLiteral("You must select at least one table"));
        m_stems = VbTableStems(m_settings.tables);
        for (const QString &problem : {ProjectNameProblem(m_settings.projectName),
                                       ProjectNameProblem(m_settings.projectName, m_stems)})
            if (!problem.isEmpty()) return stop(GenerationOutcome::Refused, problem);
        for (const char *resource : {"POINT06.ICO", "frmMain.frx"}) {
            const QString from = m_resources + u'/' + QString::fromLatin1(resource);
            if (!QFileInfo(from).isReadable())
                return stop(GenerationOutcome::Failed,
                            QStringLiteral("The file %1 that every generated project needs cannot be read.")
                                .arg(QDir::toNativeSeparators(from)));
        }
        if (!QDir().mkpath(m_dir.path()))
            return stop(GenerationOutcome::Unwritable,
                        unableToWrite(m_dir.path(), QStringLiteral("The directory could not be created.")));
        for (const QString &name : filesToWrite())
            if (const QString refusal = checkWritable(path(name)); !refusal.isEmpty())
                return stop(GenerationOutcome::Unwritable, refusal);
        return true;
    }

    // Step 1: every table passes the rules (its own name, then its columns) before any form
    // field is made; then the missing form fields of all tables are created on one store
    // connection, and the tables that got new rows are named.
    bool verify()
    {
        startStep(GenerationStep::VerifyDatabase);
        m_source.readColumns(m_settings.tables);
        for (const QString &table : m_settings.tables) {
            // The summary names a table by its own name, not in the kind's quotes.
            m_events.summary(QStringLiteral("Verifying Table: ") + UnquoteName(table, m_source.kind()) +
                                 QStringLiteral(" adheres to required \"Database Rules\""),
                             false);
            std::optional<QString> refusal;
            if (IsReservedName(table)) refusal = ReservedTableMessage(table);
            else refusal = VerifyTable(m_source, table);
            if (refusal) {
                finishStep(false);
                return stop(GenerationOutcome::RulesCheckFailed, *refusal);
            }
        }
        bool stopped = false;
        const RefreshResult refreshed = RefreshFormFields(m_source, m_settings.tables, [&](int, int) {
            stopped = m_events.cancelRequested();
            return !stopped;
        });
        for (int i = 0; i < refreshed.createdByTable.size(); ++i)
            if (refreshed.createdByTable.at(i) > 0)
                m_events.summary(QStringLiteral("Refresh Fields for: ") + UnquoteName(m_settings.tables.at(i), m_source.kind()),
                                 true);
        if (stopped) {
            m_events.summary(QStringLiteral("Generation stopped: no file was written."), true);
            finishStep(false);
            return stop(GenerationOutcome::Cancelled, QStringLiteral("Process Cancelled By User."));
        }
        finishStep(true);
        return true;
    }

    // Only the files an earlier generation listed as written, and those this one writes, go;
    // the user's own files stay, also when they are named like generated ones (the run names
    // those). Each removal is reported.
    void deleteExistingFiles(const QStringList &listed)
    {
        const OldFiles old = RemoveGeneratedFiles(m_dir.path(), VbOwnFiles(m_settings.projectName), listed,
                                                  generatedNames());
        m_result.removed = old.removed;
        m_result.kept = old.kept;
        for (const QString &f : m_result.removed)
            m_events.summary(QStringLiteral("Removed old file: ") + QDir::toNativeSeparators(f), false);
        for (const QString &f : m_result.kept)
            m_events.summary(QStringLiteral("Kept file: ") + QDir::toNativeSeparators(f), false);
    }

    // The list of what this generation writes goes down before the first file, so a run that
    // stops halfway still knows its files next time; earlier entries that still exist stay on it.
    bool recordList()
    {
        const QStringList listed = ReadGeneratedFileList(m_dir.path());
        if (m_settings.deleteExisting) deleteExistingFiles(listed);
        m_listed.clear();
        for (const QString &name : listed)
            if (QFileInfo(path(name)).isFile() || QFileInfo(path(name)).isSymLink()) m_listed << name;
        for (const QString &name : generatedNames())
            if (!m_listed.contains(name)) m_listed << name;
        if (const QString error = WriteGeneratedFileList(m_dir.path(), m_listed); !error.isEmpty())
            return stop(GenerationOutcome::Unwritable, unableToWrite(path(kGeneratedFileList), error));
        m_listWritten = true;
        return true;
    }

    // After the run, whatever its end: the list keeps only the names that are there now.
    void settleList()
    {
        if (!m_listWritten) return;
        QStringList present;
        for (const QString &name : m_listed)
            if (QFileInfo(path(name)).isFile() || QFileInfo(path(name)).isSymLink()) present << name;
        if (present != m_listed) WriteGeneratedFileList(m_dir.path(), present);
    }

    bool writeFile(const QString &name, const QString &text, bool listed = true, bool privateFile = false)
    {
        const QString target = path(name);
        const QByteArray bytes = fileBytes(text);
        // Written in place, without a flush to disk per file: a project is a set of many small
        // files that a failed run writes again whole, and syncing each one cost most of a run.
        // The login file is created owner-only, so it is never readable by others, even briefly.
        QString error;
        if (!overwriteFileSafely(target, bytes, &error, privateFile ? 0600 : 0666, privateFile))
            return stop(GenerationOutcome::Unwritable, unableToWrite(target, error));
        m_result.written << target;
        if (listed) m_events.summary(QDir::toNativeSeparators(target), false);
        return true;
    }

    // Copied by hand and, like the generated files, without a flush to disk: QFile::copy syncs
    // its temporary file, several milliseconds per copy.
    bool copyResource(const QString &name)
    {
        const QString target = path(name);
        QFile::remove(target);
        QFile from(m_resources + u'/' + name);
        QByteArray bytes;
        if (from.open(QIODevice::ReadOnly)) bytes = from.readAll();
        if (!from.isOpen() || from.error() != QFileDevice::NoError)
            return stop(GenerationOutcome::Unwritable, unableToWrite(target, from.errorString()));
        from.close();
        QString error;
        if (!overwriteFileSafely(target, bytes, &error, 0644, true))
            return stop(GenerationOutcome::Unwritable, unableToWrite(target, error));
        m_result.written << target;
        m_events.summary(QDir::toNativeSeparators(target), false);
        return true;
    }

    // Step 2: the old files go, the project files are written, and each table's data is read
    // once to size its controls.
    bool analyze()
    {
        startStep(GenerationStep::AnalyzeData);
        if (!recordList()) return finishStep(false), false;
        m_tables = LoadTableDescriptions(m_source, m_settings.tables);
        for (int i = 0; i < m_tables.size(); ++i) {
            const TableStem &s = m_stems.at(i);
            m_tables[i].id = s.stem;
            if (s.renamed)
                m_events.summary(QStringLiteral("Table %1 is generated as frm%2, frmEdit%2, frmSelect%2 and menu item "
                                                "mnu%2: its own names are already used in this project.")
                                     .arg(s.table, s.stem),
                                 false);
        }
        const QString &p = m_settings.projectName;
        if (!writeFile(p + QStringLiteral(".vbw"), VBWorkspaceFile(m_settings, m_tables)) ||
            !writeFile(p + QStringLiteral(".vbp"), VBProjectFile(m_settings, m_tables), false) ||
            !writeFile(QStringLiteral("frmMain.frm"), VBMainForm(m_settings, m_tables)))
            return finishStep(false), false;
        if (cancelled()) return false;
        // Every table's data in as few statements as the kind allows.
        const QList<ControlWidths> all =
            MeasureControlWidthsOfTables(m_source, m_tables, routineOptions(), m_settings.widths, m_textWidth);
        for (int i = 0; i < m_tables.size(); ++i) {
            const TableDescription &table = m_tables.at(i);
            ControlWidths widths = all.at(i);
            if (!widths.connected)
                throw db::Error(db::kProviderFailure, QStringLiteral("The database could not be reached."));
            // The data could not be read: the table's controls keep the default widths and the
            // run goes on.
            if (widths.error) {
                const QString text = StandardErrorText(widths.error->number(), widths.error->description());
                m_events.standardError(text);
                m_events.summary(QStringLiteral("Table %1 keeps the default widths: its data could not be read (%2)")
                                     .arg(table.table, text),
                                 false);
                widths.error.reset();
            }
            m_widths << widths;
            if (cancelled()) return false;
        }
        finishStep(true);
        return true;
    }

    // Writes one form file per table with `form`, honouring a cancel request after each.
    template <typename Form>
    bool writeForms(const QString &prefix, Form form)
    {
        for (int i = 0; i < m_tables.size(); ++i) {
            if (!writeFile(prefix + RoutineTableId(m_tables.at(i)) + QStringLiteral(".frm"),
                           form(m_tables.at(i), m_widths.at(i), m_settings.forms)))
                return false;
            if (cancelled()) return false;
        }
        return true;
    }

    // Step 3: the forms, the About form, the modules and the resources.
    bool generate()
    {
        startStep(GenerationStep::GenerateSourceCode);
        if (!writeForms(QStringLiteral("frm"), VBGridForm) || !writeForms(QStringLiteral("frmEdit"), VBEditForm) ||
            !writeForms(QStringLiteral("frmSelect"), VBQueryForm))
            return finishStep(false), false;
        if (m_settings.addAbout) {
            if (!writeFile(QStringLiteral("frmAbout.frm"), VBAboutForm(m_settings))) return finishStep(false), false;
            if (cancelled()) return false;
        }
        if (!writeFile(QStringLiteral("basModule1.bas"), VBModule1(m_settings, m_tables, m_connection)))
            return finishStep(false), false;
        if (WritesSettingsFile(m_connection) &&
            !writeFile(VBSettingsFileName(m_settings), VBSettingsFile(m_connection), true, true))
            return finishStep(false), false;
        if (cancelled()) return false;
        if (!writeFile(QStringLiteral("basPrintGrid.bas"), VBPrintGridModule())) return finishStep(false), false;
        if (cancelled()) return false;
        if (!copyResource(QStringLiteral("POINT06.ICO")) || !copyResource(QStringLiteral("frmMain.frx")))
            return finishStep(false), false;
        finishStep(true);
        return true;
    }

    UserSource &m_source;
    const VbProjectSettings &m_settings;
    const VbConnectionInfo &m_connection;
    const TextWidth &m_textWidth;
    GenerationEvents &m_events;
    QDir m_dir;
    QString m_resources;
    GenerationStep m_step = GenerationStep::VerifyDatabase;
    bool m_inStep = false;
    QList<TableStem> m_stems;
    QList<TableDescription> m_tables;
    QList<ControlWidths> m_widths;
    GenerationResult m_result;
    QStringList m_listed;   // the names on the list in the directory
    bool m_listWritten = false;
};

} // namespace

GenerationResult WriteVbProject(UserSource &source, const VbProjectSettings &settings,
                                const VbConnectionInfo &connection, const TextWidth &textWidth,
                                GenerationEvents &events)
{
    return ProjectRun(source, settings, connection, textWidth, events).run();
}

} // namespace dv::codegen
