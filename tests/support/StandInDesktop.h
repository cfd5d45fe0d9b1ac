// A private PATH with a stand-in browser and mail composer for tests of what the programs open.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace dvtest {

// A private PATH with a stand-in browser (found through the desktop association) and a
// stand-in mail composer; each writes its arguments NUL-separated to log/<name>.args.
class StandInDesktop {
public:
    StandInDesktop()
    {
        root = tmp.path();
        for (const char *d : {"bin", "log", "data/applications"})
            QDir().mkpath(root + "/" + d);
        for (const char *name : {"PATH", "XDG_DATA_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("PATH", QFile::encodeName(root + "/bin"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        script("xdg-mime", "echo standin-browser.desktop\n");
        script("browser", "");
        script("xdg-email", "exit 0\n");
        QFile desktop(root + "/data/applications/standin-browser.desktop");
        if (desktop.open(QIODevice::WriteOnly))
            desktop.write("[Desktop Entry]\nType=Application\nName=B\nExec=browser %u\n");
    }
    ~StandInDesktop()
    {
        for (const auto &[name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    void script(const QString &name, const QString &body)
    {
        QFile f(root + "/bin/" + name);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(("#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\0' \"$@\" > '" + root + "/log/" + name + ".tmp'\nmv '"
                 + root + "/log/" + name + ".tmp' '" + root + "/log/" + name + ".args'\n" + body)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The arguments of the program's last run (removed after reading); {"<not run>"} after 5 s.
    QStringList argsOf(const QString &name)
    {
        const QString path = root + "/log/" + name + ".args";
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path) && t.elapsed() < 5000)
            QTest::qWait(20);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        f.remove();
        return args;
    }

    QTemporaryDir tmp;
    QString root;
    QList<std::pair<const char *, QByteArray>> saved;
};

} // namespace dvtest
