#include "main/service/Launchers.h"

#include "platform/dataaccess/Db.h"
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace dv {

QString programDirectory()
{
    const QString overridden = qEnvironmentVariable("DORVANE_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QCoreApplication::applicationDirPath();
}

QString companionFileName(Companion companion)
{
    switch (companion) {
    case Companion::Jotwell: return QStringLiteral("Jotwell");
    case Companion::Orvella: return QStringLiteral("Orvella");
    case Companion::Calculator: return QStringLiteral("Calculator");
    }
    return QString();
}

QStringList desktopCalculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),        QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("qalculate-qt"),
            QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
}

static QString besideTheProgram(Companion companion)
{
    return QDir(programDirectory()).filePath(companionFileName(companion));
}

QString ConfiguredCalculatorCommand()
{
    const QString fromEnv = qEnvironmentVariable("DORVANE_CALCULATOR");
    if (!fromEnv.trimmed().isEmpty())
        return fromEnv;
    return QSettings(QStringLiteral("Dorvane"), QStringLiteral("Dorvane"))
        .value(QStringLiteral("CalculatorCommand"))
        .toString();
}

// The configured command's program as an absolute path and its arguments; empty when it names
// nothing that can run.
static QStringList configuredCommand(const QString &configured)
{
    QStringList parts = QProcess::splitCommand(configured);
    if (parts.isEmpty())
        return {};
    const QString program = QFileInfo(parts.first()).isAbsolute() ? parts.first()
                                                                   : QStandardPaths::findExecutable(parts.first());
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return {};
    parts.first() = info.absoluteFilePath();
    return parts;
}

QString companionProgram(Companion companion, const QString &configuredCalculator)
{
    const QFileInfo beside(besideTheProgram(companion));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    if (companion == Companion::Calculator) {
        if (const QStringList configured = configuredCommand(configuredCalculator); !configured.isEmpty())
            return configured.first();
        for (const QString &name : desktopCalculators()) {
            const QString found = QStandardPaths::findExecutable(name);
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

void LaunchCompanion(Companion companion, const QString &configuredCalculator)
{
    const QString program = companionProgram(companion, configuredCalculator);
    if (companion == Companion::Calculator && program.isEmpty())
        throw db::Error(kFileNotFound,
                        QStringLiteral("No calculator is installed. Install one with: sudo apt-get install ")
                            + QLatin1String(kCalculatorPackage)
                            + QStringLiteral(" (or set CalculatorCommand= under [General] in ~/.config/Dorvane/Dorvane.conf)."));
    QStringList arguments;
    if (companion == Companion::Calculator && program != besideTheProgram(companion)) {
        const QStringList configured = configuredCommand(configuredCalculator);
        if (!configured.isEmpty() && configured.first() == program)
            arguments = configured.mid(1);
    }
    // Always an absolute path: a bare name must never be looked up on PATH by accident.
    if (program.isEmpty() || !shell::startDetached(program, arguments))
        throw db::Error(kFileNotFound,
                        QStringLiteral("File not found: ") + (program.isEmpty() ? besideTheProgram(companion) : program));
}

} // namespace dv
