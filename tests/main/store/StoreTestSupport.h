// Every store test gets its own data directory.
#pragma once

#include "main/store/InternalDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Test fixture that gives each test a fresh temporary directory as DORVANE_HOME and clears
// DORVANE_ASSETS. TearDown puts both variables back.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // A null QByteArray marks a variable that was unset, so restore can unset it again instead
        // of setting it empty.
        m_savedHome = qgetenv("DORVANE_HOME");
        m_savedAssets = qgetenv("DORVANE_ASSETS");
        qputenv("DORVANE_HOME", home.path().toUtf8());
        qunsetenv("DORVANE_ASSETS");
    }
    // The variables as they were before the test, whatever the test set.
    void TearDown() override
    {
        restore("DORVANE_HOME", m_savedHome);
        restore("DORVANE_ASSETS", m_savedAssets);
    }
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        // Returns an empty array when the file cannot be opened, so a missing or unreadable file
        // reads like an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // QTemporaryDir removes the directory and its contents when the fixture is destroyed.
    QTemporaryDir home;

private:
    QByteArray m_savedHome, m_savedAssets;
};
