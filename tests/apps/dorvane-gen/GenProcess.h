// dorvane-gen run as a user runs it: the built program in a process of its own, on the data
// directory `home`.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace gentest {

inline const QString kProgram = QStringLiteral(DORVANE_BIN_DIR "/dorvane-gen");

struct Outcome {
    int status = -1;   // -1: it did not end by itself within two minutes
    QString out;
    QString err;
};

inline Outcome RunDorvaneGen(const QString &home, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(kProgram, args);
    Outcome r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace gentest
