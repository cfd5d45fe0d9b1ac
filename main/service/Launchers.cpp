#include "main/service/Launchers.h"

#include "platform/dataaccess/Db.h"
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

QString companionProgram(Companion companion)
{
    const QFileInfo beside(besideTheProgram(companion));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    if (companion == Companion::Calculator) {
        for (const QString &name : desktopCalculators()) {
            const QString found = QStandardPaths::findExecutable(name);
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

void LaunchCompanion(Companion companion)
{
    const QString program = companionProgram(companion);
    // Always an absolute path: a bare name must never be looked up on PATH by accident.
    if (program.isEmpty() || !shell::startDetached(program))
        throw db::Error(kFileNotFound,
                        QStringLiteral("File not found: ") + (program.isEmpty() ? besideTheProgram(companion) : program));
}

} // namespace dv
