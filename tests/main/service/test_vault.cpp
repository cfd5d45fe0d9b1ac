// Blowfish against the published test vectors, the vault key rule, both vault file forms, and
// the vault window with answered prompts.
#include "FileBytes.h"
#include "PrintQt.h"
#include "main/service/Blowfish.h"
#include "main/service/PasswordVault.h"
#include "main/service/ui/frmPasswordVault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace dv;

namespace {

// Turns a hex literal such as "F0E1" into the bytes it spells; keys, clear blocks and cipher
// blocks below are all given this way.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

} // namespace

// Each case sets a key, encrypts one 8-byte block in place and compares it with the expected
// cipher. It then decrypts the same buffer to check the round trip. Key lengths run from 1 to 26
// bytes.
TEST(Blowfish, PublishedVectors)
{
    struct Case { const char *key, *clear, *cipher; };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        // Keys of 1, 2, 3, 8, 16 and 24 bytes (prefixes of one long key).
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
        {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
        {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
        // "abcdefghijklmnopqrstuvwxyz" / "BLOWFISH"
        {"6162636465666768696A6B6C6D6E6F707172737475767778797A", "424C4F5746495348", "324ED0FEF413A203"},
    };
    for (const Case &c : cases) {
        // A fresh Blowfish per case, so no key schedule from an earlier case carries into the
        // next.
        Blowfish bf;
        ASSERT_TRUE(bf.setKey(hex(c.key))) << c.key;
        QByteArray block = hex(c.clear);
        bf.encryptBlock(reinterpret_cast<unsigned char *>(block.data()));
        // toHex gives lower case, so the result is upper-cased to match the table's spelling.
        EXPECT_EQ(block.toHex().toUpper(), QByteArray(c.cipher)) << c.key;
        bf.decryptBlock(reinterpret_cast<unsigned char *>(block.data()));
        EXPECT_EQ(block, hex(c.clear)) << c.key;
    }
}

// Checks the setKey bounds, the pad rule of encrypt and decrypt, and how decrypt treats blocks
// whose last byte is not a valid pad count.
TEST(Blowfish, KeyLengthLimitsAndPadding)
{
    Blowfish bf;
    // An empty key and a 57-byte key are refused while 56 bytes is accepted; these ends fix the
    // range the password rule below has to fit.
    EXPECT_FALSE(bf.setKey(QByteArray()));
    EXPECT_FALSE(bf.setKey(QByteArray(57, 'k')));
    EXPECT_TRUE(bf.setKey(QByteArray(56, 'k')));

    // Always 1 to 8 pad bytes: a multiple of 8 gets a whole block more.
    for (int length : {0, 1, 7, 8, 9, 16}) {
        const QByteArray clear(length, 'a');
        const QByteArray cipher = bf.encrypt(clear);
        // Worked numbers: 0 and 7 bytes give 8; 8 and 9 bytes give 16; 16 bytes give 24.
        EXPECT_EQ(cipher.size(), (length / 8 + 1) * 8) << length;
        EXPECT_EQ(bf.decrypt(cipher), clear) << length;
    }
    // ECB: equal blocks give equal cipher blocks.
    const QByteArray two = bf.encrypt(QByteArray(16, 'z'));
    // Both halves are the same 8 'z' bytes and there is no chaining, so their cipher blocks match.
    EXPECT_EQ(two.left(8), two.mid(8, 8));
    // A last byte outside 1..8 removes nothing.
    for (char last : {char(0), char(9), char(0x41)}) {
        // One block whose last byte would be a bad pad count is encrypted raw with encryptBlock,
        // so no pad is added. decrypt must then hand back all 8 bytes unchanged.
        QByteArray block("1234567");
        block.append(last);
        QByteArray raw = block;
        bf.encryptBlock(reinterpret_cast<unsigned char *>(raw.data()));
        EXPECT_EQ(bf.decrypt(raw), block) << int(last);
    }
    // Seven bytes are not a whole block, so decrypt yields an empty result rather than a partial
    // one.
    EXPECT_TRUE(bf.decrypt(QByteArray(7, 'x')).isEmpty());
}

// blowfishKeyFromPassword reads the password two characters at a time as one hex byte; the table
// pins down each irregular case.
TEST(Blowfish, PasswordKeysAreHexPairs)
{
    struct Case { const char *password; const char *key; };
    const Case cases[] = {
        {"0123", "0123"}, {"abCD", "abcd"}, {"abc", "abc0"},        // odd length: "0" appended
        {"a", "a0"}, {"ag", "0a"},                                  // digit + other: the digit alone
        {"ga", "00"}, {"zz", "00"}, {"gh", "00"}, {"xy", "00"},      // first not hex: 0
        {"1 ", "01"}, {"f\xc3\xa9", "0f"},
    };
    // Compared in lower-case hex, so the "abCD" case shows that letter case in the password does
    // not change the key.
    for (const Case &c : cases)
        EXPECT_EQ(blowfishKeyFromPassword(QString::fromUtf8(c.password)).toHex(), QByteArray(c.key)) << c.password;
    // 112 characters make 56 key bytes, the largest key setKey accepts. 113 characters round up to
    // 57 bytes, one past that limit.
    EXPECT_EQ(blowfishKeyFromPassword(QString(112, 'a')).size(), 56);
    EXPECT_EQ(blowfishKeyFromPassword(QString(113, 'a')).size(), 57);
}

// Fixture giving each test its own temporary directory, so vault files are written only there and
// removed with it when the test ends.
class VaultFile : public ::testing::Test {
protected:
    // Creating the temporary directory can fail; the assertion stops the test before any path
    // under it is used.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The vault keeps its usual file name, only placed inside the temporary directory.
    QString path() const { return dir.filePath(vaultFileName()); }
    QTemporaryDir dir;
};

// Saves a vault in the current form, then checks the bytes on disk, the file permissions and each
// open outcome.
TEST_F(VaultFile, CurrentFormRoundTripsAndOpensOnlyWithItsPassword)
{
    // The text mixes CR LF and LF breaks, has non-ASCII characters and no final newline, so the
    // round trip must keep each exactly as given.
    const QString text = QStringLiteral("db1: sa / s3cret\r\nmail: me@example.org\nlast line without break é €");
    ASSERT_EQ(saveVault(path(), "pass word", text).status, VaultSaveStatus::Saved);
    const QByteArray written = dvtest::readAll(path());
    // The current form begins with the "DVVAULT2" magic, and the clear secret must not appear
    // anywhere in the written bytes.
    EXPECT_TRUE(written.startsWith("DVVAULT2"));
    EXPECT_FALSE(written.contains("s3cret"));
    // The mask keeps only the group and other read bits, and both must be off.
    EXPECT_EQ(QFile::permissions(path()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    const VaultOpenResult opened = openVault(path(), "pass word");
    EXPECT_EQ(opened.status, VaultStatus::Opened);
    EXPECT_EQ(opened.text, text);
    EXPECT_FALSE(opened.legacy);
    // A missing last character, a changed case and a trailing space all count as wrong. The
    // password is therefore compared exactly, not trimmed or case-folded.
    for (const char *wrong : {"pass wor", "Pass word", "pass word "})
        EXPECT_EQ(openVault(path(), wrong).status, VaultStatus::IncorrectPassword) << wrong;
    // An empty password gets its own status, distinct from a wrong one.
    EXPECT_EQ(openVault(path(), "").status, VaultStatus::EmptyPassword);
    // None of the failed opens may rewrite the file.
    EXPECT_EQ(dvtest::readAll(path()), written);
    // A path that does not exist reports NoFile rather than Damaged.
    EXPECT_EQ(openVault(dir.filePath("none.txt"), "x").status, VaultStatus::NoFile);
}

// Saves refused for empty text or an empty password must leave the earlier vault byte for byte.
TEST_F(VaultFile, EmptyTextOrPasswordWritesNothing)
{
    ASSERT_EQ(saveVault(path(), "pw", "keep").status, VaultSaveStatus::Saved);
    const QByteArray before = dvtest::readAll(path());
    EXPECT_EQ(saveVault(path(), "pw", "").status, VaultSaveStatus::NothingToSave);
    EXPECT_EQ(saveVault(path(), "", "new").status, VaultSaveStatus::EmptyPassword);
    EXPECT_EQ(dvtest::readAll(path()), before);
    // Counting files, hidden ones included, shows the refused saves left nothing beside the vault.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1) << "no temporary file left";
}

TEST_F(VaultFile, LegacyVaultsOpenWithTheFirstLineCheck)
{
    // Written the legacy way: cipher of password CR LF text in Windows-1252, then CR LF.
    const QString text = QStringLiteral("line 1\r\nline 2 \u00e9\r\n12345678");
    // legacyVaultBytes builds the old form, so the legacy reader is tested without a stored sample
    // file.
    const QByteArray legacy = legacyVaultBytes("abc", text);
    ASSERT_TRUE(legacy.endsWith("\r\n"));
    // Without the trailing CR LF the rest is whole 8-byte cipher blocks, matching the pad rule
    // tested above.
    EXPECT_EQ((legacy.size() - 2) % 8, 0);
    dvtest::writeAll(path(), legacy);

    const VaultOpenResult opened = openVault(path(), "abc");
    EXPECT_EQ(opened.status, VaultStatus::Opened);
    EXPECT_TRUE(opened.legacy);
    EXPECT_EQ(opened.text, text);
    // "abc0" derives the same key, but the first line still tells them apart.
    EXPECT_EQ(openVault(path(), "abc0").status, VaultStatus::IncorrectPassword);
    // "abd" derives a different key altogether, so the first line cannot match.
    EXPECT_EQ(openVault(path(), "abd").status, VaultStatus::IncorrectPassword);
    // 120 characters make 60 key bytes, which setKey refuses; this still reports a wrong password
    // rather than damage.
    EXPECT_EQ(openVault(path(), QString(120, 'a')).status, VaultStatus::IncorrectPassword);   // key over 56 bytes

    // Letters after f all give a zero key: each vault still opens only with its own password.
    dvtest::writeAll(path(), legacyVaultBytes("xyzw", "mine"));
    EXPECT_EQ(openVault(path(), "xyzw").text, QStringLiteral("mine"));
    EXPECT_EQ(openVault(path(), "wzyx").status, VaultStatus::IncorrectPassword);
    // Opening alone leaves the legacy file as it was; the window tests below show it is converted
    // only when saved.
    EXPECT_EQ(dvtest::readAll(path()), legacyVaultBytes("xyzw", "mine"));
}

// Each broken form is written and opened with the right password. It must give the expected status
// and a non-empty message, and leave the file untouched.
TEST_F(VaultFile, TruncatedOrTamperedFilesAreRefusedAndLeftAlone)
{
    ASSERT_EQ(saveVault(path(), "pw", "secret text").status, VaultSaveStatus::Saved);
    const QByteArray current = dvtest::readAll(path());
    const QByteArray legacy = legacyVaultBytes("pw", "secret text");
    QByteArray flipped = current;
    // Flips the lowest bit of a byte near the end; the file stays well formed, so the failed check
    // reads as a wrong password, not as damage.
    flipped[flipped.size() - 3] = char(flipped.at(flipped.size() - 3) ^ 1);
    QByteArray header = current;
    header[33] = char(header.at(33) ^ 1);   // the salt is authenticated too
    QByteArray hugeMemory = current;
    // The memory limit is a little-endian 64-bit field at offsets 16 to 23, as the next test
    // writes it, so offset 23 is its top byte. Setting it to 0x7f asks for an absurd amount.
    hugeMemory[8 + 8 + 7] = char(0x7f);
    struct Case { const char *name; QByteArray bytes; VaultStatus expected; };
    // Short files, a header alone and an empty file are Damaged. Whole files whose bytes fail
    // authentication give IncorrectPassword.
    const Case cases[] = {
        {"current cut short", current.left(current.size() - 5), VaultStatus::Damaged},
        {"current header only", current.left(20), VaultStatus::Damaged},
        {"current flipped byte", flipped, VaultStatus::IncorrectPassword},
        {"current header changed", header, VaultStatus::IncorrectPassword},
        {"current absurd memory", hugeMemory, VaultStatus::Damaged},
        {"legacy cut short", legacy.left(legacy.size() - 5), VaultStatus::Damaged},
        {"legacy without CR LF", legacy.left(legacy.size() - 2), VaultStatus::Damaged},
        {"empty file", QByteArray(), VaultStatus::Damaged},
    };
    for (const Case &c : cases) {
        dvtest::writeAll(path(), c.bytes);
        const VaultOpenResult result = openVault(path(), "pw");
        EXPECT_EQ(result.status, c.expected) << c.name;
        EXPECT_FALSE(vaultOpenMessage(result, path()).isEmpty()) << c.name;
        EXPECT_EQ(dvtest::readAll(path()), c.bytes) << c.name;
    }
    // The wrong-password message is this exact text, built from a result that sets only the
    // status.
    EXPECT_EQ(vaultOpenMessage({VaultStatus::IncorrectPassword, {}, false, {}}, path()), QStringLiteral("Incorrect Password."));
}

// Only the settings pair the program itself writes is read without error; any other pair is
// refused before it is used.
TEST_F(VaultFile, OnlyTheDerivationSettingsWeWriteAreAccepted)
{
    ASSERT_EQ(saveVault(path(), "pw", "secret text").status, VaultSaveStatus::Saved);
    const QByteArray current = dvtest::readAll(path());
    // Writes the operations limit at offset 8 and the memory limit at offset 16, each as a
    // little-endian 64-bit value, into a copy of the bytes.
    const auto withSettings = [](QByteArray bytes, quint64 ops, quint64 mem) {
        qToLittleEndian<quint64>(ops, bytes.data() + 8);
        qToLittleEndian<quint64>(mem, bytes.data() + 16);
        return bytes;
    };
    // The attack file: 88 bytes whose header asks for 64 passes over 1 GiB per attempt.
    QByteArray attack("DVVAULT2");
    // 8 bytes of magic, 24 header bytes, then 16 + 24 + 16 bytes of 'a', 88 bytes in all.
    attack += QByteArray(24, '\0') + QByteArray(16 + 24 + 16, 'a');
    // Puts 16 in the header field at offset 24, just after the two limits.
    qToLittleEndian<quint64>(16, attack.data() + 24);
    attack = withSettings(attack, 64, quint64(1) << 30);
    ASSERT_EQ(attack.size(), 88);

    // Interactive and moderate are libsodium's named levels; the cases mix them to show the pair
    // is checked as a whole, not each value alone.
    const quint64 interactiveOps = crypto_pwhash_OPSLIMIT_INTERACTIVE, interactiveMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const quint64 moderateOps = crypto_pwhash_OPSLIMIT_MODERATE, moderateMem = crypto_pwhash_MEMLIMIT_MODERATE;
    struct Case { const char *name; QByteArray bytes; VaultStatus expected; };
    // Pairs outside the accepted ones are Damaged, even the library's own minimum, as are an
    // oversized field and an interactive memory limit with moderate passes.
    const Case cases[] = {
        {"largest settings (88 bytes)", attack, VaultStatus::Damaged},
        {"written settings, 1 GiB", withSettings(current, interactiveOps, quint64(1) << 30), VaultStatus::Damaged},
        {"64 passes", withSettings(current, 64, interactiveMem), VaultStatus::Damaged},
        {"smallest settings", withSettings(current, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
         VaultStatus::Damaged},
        {"mixed levels", withSettings(current, moderateOps, interactiveMem), VaultStatus::Damaged},
        // The next level up is accepted and derived; the header is authenticated, so the
        // changed one then fails like a wrong password.
        {"next level up", withSettings(current, moderateOps, moderateMem), VaultStatus::IncorrectPassword},
        {"as written", current, VaultStatus::Opened},
    };
    for (const Case &c : cases) {
        dvtest::writeAll(path(), c.bytes);
        EXPECT_EQ(openVault(path(), "pw").status, c.expected) << c.name;
        // Every outcome, accepted or not, leaves the file as written.
        EXPECT_EQ(dvtest::readAll(path()), c.bytes) << c.name;
    }
}

// ---- the window -------------------------------------------------------------------------------

class VaultWindow : public VaultFile {
protected:
    // Builds the window's callbacks. askPassword records each prompt and hands out queued answers
    // in order. Once the queue is empty it returns nullopt, which the window takes as a cancelled
    // box. message records each shown text.
    VaultPrompts prompts()
    {
        VaultPrompts p;
        p.askPassword = [this](const QString &prompt) -> std::optional<QString> {
            asked << prompt;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        p.message = [this](const QString &text) { messages << text; };
        return p;
    }
    // answers is the queue a test fills before loading or clicking; asked and messages let it
    // check which prompts and messages the window produced.
    QStringList answers, asked, messages;
    // The window stores the password it used in this string, which the tests read back after load
    // or OK.
    QString sessionPassword;
};

TEST_F(VaultWindow, NewVaultAsksForAPasswordOnOkAndReopens)
{
    frmPasswordVault window(path(), sessionPassword, prompts());
    EXPECT_EQ(window.objectName(), QStringLiteral("frmPasswordVault"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Password Vault"));
    // With no file yet, load succeeds without asking and leaves the editor empty.
    ASSERT_TRUE(window.load());
    EXPECT_TRUE(asked.isEmpty()) << "no vault yet: no password asked";
    window.txtText->setPlainText("user: bob\npassword: hunter2\n");
    // One answer for the new password and one for its confirmation, both taken by the OK click.
    answers << "k3y" << "k3y";
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{"Enter Password: ", "Enter the same password again: "}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The confirmed password becomes the session password, and the saved file opens with it.
    EXPECT_EQ(sessionPassword, QStringLiteral("k3y"));
    EXPECT_EQ(openVault(path(), "k3y").text, QStringLiteral("user: bob\npassword: hunter2\n"));

    QString secondRun;
    frmPasswordVault again(path(), secondRun, prompts());
    answers << "wrong";
    // A wrong answer makes load fail, shows the wrong-password message and leaves the session
    // password empty.
    EXPECT_FALSE(again.load());
    EXPECT_EQ(messages, QStringList{"Incorrect Password."});
    EXPECT_TRUE(secondRun.isEmpty());
    // load may be called again on the same window; the correct answer then fills the editor.
    answers << "k3y";
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.txtText->toPlainText(), QStringLiteral("user: bob\npassword: hunter2\n"));
}

TEST_F(VaultWindow, LegacyVaultIsRewrittenInTheCurrentFormOnOk)
{
    dvtest::writeAll(path(), legacyVaultBytes("0af", "old\r\ntext"));
    frmPasswordVault window(path(), sessionPassword, prompts());
    answers << "0af";
    ASSERT_TRUE(window.load());
    // The CR LF in the legacy text comes back as a plain LF in the editor.
    EXPECT_EQ(window.txtText->toPlainText(), QStringLiteral("old\ntext"));
    window.txtText->appendPlainText("more");
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    // Only the opening prompt was shown: OK reused that password instead of asking for a new one
    // twice.
    EXPECT_EQ(asked.size(), 1) << "the opening password is used to write";
    EXPECT_TRUE(dvtest::readAll(path()).startsWith("DVVAULT2"));
    const VaultOpenResult reopened = openVault(path(), "0af");
    EXPECT_FALSE(reopened.legacy);
    // appendPlainText adds "more" on a new line, and the reopened file is in the current form
    // rather than the legacy one.
    EXPECT_EQ(reopened.text, QStringLiteral("old\ntext\nmore"));
}

TEST_F(VaultWindow, ClearedTextAndCancelLeaveTheFile)
{
    ASSERT_EQ(saveVault(path(), "pw", "kept").status, VaultSaveStatus::Saved);
    const QByteArray before = dvtest::readAll(path());
    {
        frmPasswordVault window(path(), sessionPassword, prompts());
        answers << "pw";
        ASSERT_TRUE(window.load());
        // Clearing the text and pressing OK closes the window as accepted, yet the final check
        // shows the old file is kept, as with NothingToSave.
        window.txtText->clear();
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    {
        frmPasswordVault window(path(), sessionPassword, prompts());
        answers << "pw";
        ASSERT_TRUE(window.load());
        window.txtText->setPlainText("changed");
        // Cancel closes as rejected and does not save the changed text.
        QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    EXPECT_EQ(dvtest::readAll(path()), before);
    // A cancelled password box on a new vault keeps the window and writes nothing.
    QFile::remove(path());
    frmPasswordVault window(path(), sessionPassword, prompts());
    // Clears the password the earlier windows stored, so OK must prompt; with no answers queued,
    // that prompt acts as cancelled.
    sessionPassword.clear();
    ASSERT_TRUE(window.load());
    window.txtText->setPlainText("text");
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(path()));
    // The check is only that the dialog was not accepted, so the window stays open with its text.
    EXPECT_NE(window.result(), QDialog::Accepted);
}

TEST_F(VaultWindow, ANewPasswordMustBeTypedTheSameTwice)
{
    frmPasswordVault window(path(), sessionPassword, prompts());
    ASSERT_TRUE(window.load());
    window.txtText->setPlainText("only copy of my passwords");
    struct Case { QStringList typed; bool saved; QStringList told; };
    // The cases run in order on one window: the typo and the cancelled box must leave no file and
    // the window open before the matching pair saves.
    const Case cases[] = {
        {{"k3y", "k3u"}, false, {vaultPasswordsDifferMessage()}},   // a typo: nothing written
        {{"k3y"}, false, {}},                                      // the second box cancelled
        {{"k3y", "k3y"}, true, {}},
    };
    for (const Case &c : cases) {
        // Replaces the queue each round so no answer left from an earlier case can be consumed.
        answers = c.typed;
        messages.clear();
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        EXPECT_EQ(QFileInfo::exists(path()), c.saved) << c.typed.join('/').toStdString();
        EXPECT_EQ(messages, c.told) << c.typed.join('/').toStdString();
        // The dialog is accepted only in the case that writes the file.
        EXPECT_EQ(window.result() == QDialog::Accepted, c.saved);
        EXPECT_EQ(window.txtText->toPlainText(), QStringLiteral("only copy of my passwords")) << "the text stays";
    }
    // The vault opens with the confirmed password and not with the mistyped one.
    EXPECT_EQ(openVault(path(), "k3y").text, QStringLiteral("only copy of my passwords"));
    EXPECT_EQ(openVault(path(), "k3u").status, VaultStatus::IncorrectPassword);
}
