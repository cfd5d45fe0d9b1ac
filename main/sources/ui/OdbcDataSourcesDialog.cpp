/*
 * Manages user ODBC data sources: a list dialog shows each user DSN with its driver and opens an
 * edit dialog that defines one, optionally stores its login through SaveCredentials, and tests the
 * connection. The edit dialog keeps the label, field and extra widget of each driver-dependent row
 * in lists; driverChanged shows only the rows whose keys DsnFormOfDriver gives for the chosen
 * driver, and definition() copies only those fields, so values in hidden rows are not saved. The
 * edit dialog's Test runs TestDsnConnection on a QThread and reports through testFinished, while
 * the list dialog's Test runs it on the GUI thread behind a wait cursor. After every accepted edit
 * or removal the list is rebuilt and the changed callback runs.
 */
#include "main/sources/ui/OdbcDataSourcesDialog.h"

#include "main/sources/Connections.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/ui/DialogParts.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/store/ErrorReport.h"
#include "platform/widgets/AccessibleNames.h"
#include "platform/widgets/CenterForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

namespace dv {

namespace {

// A control's accessible name is its label's text; its object name goes into the description.
void nameFor(QWidget *control, const QString &labelText)
{
    // Strips the mnemonic marker and a trailing colon, e.g. "Data&base:" becomes "Database".
    QString spoken = labelText;
    spoken.remove(u'&');
    if (spoken.endsWith(u':')) spoken.chop(1);
    control->setAccessibleName(spoken.trimmed());
    control->setAccessibleDescription(control->objectName());
}

// Besides making the label the buddy, this names the buddy after the label text through nameFor.
QLabel *buddyLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    nameFor(buddy, text);
    return l;
}

QLabel *statusLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);   // a server's message is shown as text, never as markup
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    widgets::NameForPeople(l, QStringLiteral("Test result"));
    return l;
}

// An empty result from a test means success, and shows as kTestSucceededMessage.
QString shownResult(const QString &result)
{
    return result.isEmpty() ? QString::fromLatin1(kTestSucceededMessage) : result;
}

} // namespace

EditOdbcDataSourceDialog::EditOdbcDataSourceDialog(const QString &originalName, QStringList takenNames,
                                                   QWidget *parent)
    : QDialog(parent), m_originalName(originalName), m_takenNames(std::move(takenNames))
{
    setObjectName(QStringLiteral("frmEditOdbcDataSource"));
    setWindowTitle(originalName.isEmpty() ? QStringLiteral("New ODBC Data Source")
                                          : QStringLiteral("ODBC Data Source ") + originalName);
    setModal(true);
    // The installed drivers are read once; the same list fills the combo and goes to ValidateDsn
    // in test and okClicked.
    m_drivers = db::installedDrivers();

    txtDSNName = namedEdit(this, "txtDSNName");
    cboDriver = new QComboBox(this);
    cboDriver->setObjectName(QStringLiteral("cboDriver"));
    cboDriver->addItems(m_drivers);
    // No driver is chosen at first, so driverChanged hides every driver-dependent row until one is
    // picked.
    cboDriver->setCurrentIndex(-1);
    txtDescription = namedEdit(this, "txtDescription");
    txtServer = namedEdit(this, "txtServer");
    txtPort = namedEdit(this, "txtPort");
    txtDatabase = namedEdit(this, "txtDatabase");
    txtDatabaseFile = namedEdit(this, "txtDatabaseFile");
    cmdBrowse = namedButton(this, "cmdBrowse", QStringLiteral("B&rowse..."));
    txtUserID = namedEdit(this, "txtUserID");
    txtPassword = namedEdit(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    chkSavePassword = new QCheckBox(QStringLiteral("Sa&ve user and password (encrypted, never in odbc.ini)"), this);
    chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    chkSavePassword->setAccessibleDescription(chkSavePassword->objectName());
    cmdTest = namedButton(this, "cmdTest", QStringLiteral("&Test"));
    lblTestResult = statusLabel(this, "lblTestResult");
    cmdOK = namedButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = namedButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto *grid = new QGridLayout;
    int row = 0;
    // A field spans two columns unless an extra widget takes the third. The row's widgets are
    // returned together so driverChanged can show or hide the whole row at once.
    auto addRow = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        QLabel *l = buddyLabel(this, caption, field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
        QList<QWidget *> widgets{l, field};
        if (extra) {
            grid->addWidget(extra, row, 2);
            widgets << extra;
        }
        ++row;
        return widgets;
    };
    addRow(QStringLiteral("&Name:"), txtDSNName);
    addRow(QStringLiteral("&Driver:"), cboDriver);
    addRow(QStringLiteral("D&escription:"), txtDescription);
    m_serverRow = addRow(QStringLiteral("&Server:"), txtServer);
    m_portRow = addRow(QStringLiteral("&Port:"), txtPort);
    m_databaseRow = addRow(QStringLiteral("Data&base:"), txtDatabase);
    m_fileRow = addRow(QStringLiteral("Database &file:"), txtDatabaseFile, cmdBrowse);
    m_userRow = addRow(QStringLiteral("&User ID:"), txtUserID);
    // The user and password rows go into one list and are shown or hidden together by the form's
    // userKey.
    m_userRow += addRow(QStringLiteral("Pass&word:"), txtPassword);
    grid->addWidget(chkSavePassword, row++, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *testRow = new QHBoxLayout;
    testRow->addWidget(cmdTest);
    testRow->addWidget(lblTestResult, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(testRow);
    layout->addLayout(buttonRow(cmdOK, cmdCancel));
    setMinimumWidth(480);

    if (!originalName.isEmpty()) {
        txtDSNName->setText(originalName);
        if (const auto d = ReadUserDsn(originalName)) {
            // findText gives -1 for a driver that is not installed, which leaves nothing selected.
            cboDriver->setCurrentIndex(cboDriver->findText(d->driver));
            if (cboDriver->currentIndex() < 0 && !d->driver.isEmpty()) {
                // A driver that is no longer installed is still shown, so the user sees why.
                cboDriver->addItem(d->driver);
                cboDriver->setCurrentIndex(cboDriver->count() - 1);
            }
            txtDescription->setText(d->description);
            txtServer->setText(d->server);
            txtPort->setText(d->port);
            txtDatabase->setText(d->database);
            txtDatabaseFile->setText(d->file);
            txtUserID->setText(d->user);
        }
        // Saved credentials replace the user from the DSN entry and tick the save box; a read
        // error is reported and the entry's values stay.
        try {
            if (const auto saved = ReadSavedCredentials(originalName)) {
                txtUserID->setText(saved->user);
                txtPassword->setText(saved->password);
                chkSavePassword->setChecked(true);
            }
        } catch (const db::Error &e) {
            TrapDbError(e);
        }
    }
    // The signal is connected only after the prefill, so setting the driver above did not trigger
    // driverChanged; the explicit call below brings the rows into line with the current driver.
    connect(cboDriver, &QComboBox::currentIndexChanged, this, &EditOdbcDataSourceDialog::driverChanged);
    connect(cmdBrowse, &QPushButton::clicked, this, &EditOdbcDataSourceDialog::browse);
    connect(cmdTest, &QPushButton::clicked, this, &EditOdbcDataSourceDialog::test);
    connect(cmdOK, &QPushButton::clicked, this, &EditOdbcDataSourceDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    driverChanged();
    adjustSize();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

// The worker thread is joined and then deleted here, since the finished handler that would
// otherwise schedule its deletion belongs to this dialog.
EditOdbcDataSourceDialog::~EditOdbcDataSourceDialog()
{
    // A test still under way finishes first; its result has nobody left to go to.
    if (m_testThread) {
        m_testThread->wait();
        delete m_testThread;
    }
}

// Only the name is trimmed. A field the driver's form does not use is left empty even if its box
// holds text, e.g. text left in the Server box is dropped for a form without a serverKey.
DsnDefinition EditOdbcDataSourceDialog::definition() const
{
    const DsnForm form = DsnFormOfDriver(cboDriver->currentText());
    DsnDefinition d;
    d.name = txtDSNName->text().trimmed();
    d.driver = cboDriver->currentText();
    d.description = txtDescription->text();
    if (form.serverKey) d.server = txtServer->text();
    if (form.portKey) d.port = txtPort->text();
    if (form.databaseKey) d.database = txtDatabase->text();
    if (form.fileKey) d.file = txtDatabaseFile->text();
    if (form.userKey) d.user = txtUserID->text();
    return d;
}

// With no driver chosen every driver-dependent row is hidden, whatever the form says. The port
// placeholder shows the form's default port, and an old test result is cleared because it belonged
// to the previous settings.
void EditOdbcDataSourceDialog::driverChanged()
{
    const bool chosen = cboDriver->currentIndex() >= 0;
    const DsnForm form = DsnFormOfDriver(cboDriver->currentText());
    auto show = [](const QList<QWidget *> &widgets, bool on) {
        for (QWidget *w : widgets) w->setVisible(on);
    };
    show(m_serverRow, chosen && form.serverKey);
    show(m_portRow, chosen && form.portKey);
    show(m_databaseRow, chosen && form.databaseKey);
    show(m_fileRow, chosen && form.fileKey);
    show(m_userRow, chosen && form.userKey);
    chkSavePassword->setVisible(chosen && form.userKey);
    txtPort->setPlaceholderText(QLatin1String(form.defaultPort));
    lblTestResult->clear();
}

void EditOdbcDataSourceDialog::browse()
{
    const QString start = QFileInfo(txtDatabaseFile->text().trimmed()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Database File"), start, DatabaseFileFilter());
    if (!file.isEmpty()) txtDatabaseFile->setText(file);
}

void EditOdbcDataSourceDialog::test()
{
    // Only one test runs at a time; a click while one is in flight does nothing.
    if (m_testThread) return;
    DsnDefinition d = definition();
    // The name does not matter to a test; everything else is checked as OK checks it.
    DsnDefinition checked = d;
    // Passing an empty taken list and the name itself as the original means the name can never be
    // refused as taken, and an empty name is replaced so it is not refused as missing either.
    if (checked.name.isEmpty()) checked.name = QStringLiteral("test");
    if (const QString refusal = ValidateDsn(checked, m_drivers, {}, checked.name); !refusal.isEmpty()) {
        showTestResult(refusal);
        // A refusal is reported through testFinished as well, so a listener sees every outcome of
        // a test, not only the ones that reached the server.
        emit testFinished(refusal);
        return;
    }
    const QString password = txtPassword->text();
    // The worker writes the result through this shared pointer and the finished handler reads it;
    // both own it, so it outlives whichever finishes last.
    auto result = std::make_shared<QString>();
    cmdTest->setEnabled(false);
    lblTestResult->setText(QStringLiteral("Testing..."));
    // The definition and password are captured by value, so the worker never touches the dialog's
    // widgets.
    m_testThread = QThread::create([d, password, result] { *result = TestDsnConnection(d, password); });
    // The handler has this dialog as its context, so it runs on the GUI thread, where it clears
    // m_testThread and re-enables Test.
    connect(m_testThread, &QThread::finished, this, [this, result] {
        m_testThread->deleteLater();
        m_testThread = nullptr;
        cmdTest->setEnabled(true);
        showTestResult(*result);
        emit testFinished(*result);
    });
    m_testThread->start();
}

void EditOdbcDataSourceDialog::showTestResult(const QString &result)
{
    lblTestResult->setText(shownResult(result));
}

// Validation gets the taken names and the original name, so a rename or a new name is checked
// against the others.
void EditOdbcDataSourceDialog::okClicked()
{
    const DsnDefinition d = definition();
    if (const QString refusal = ValidateDsn(d, m_drivers, m_takenNames, m_originalName); !refusal.isEmpty()) {
        ShowMessage(this, refusal);
        return;
    }
    const QString user = txtUserID->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    // isHidden reflects only what driverChanged set on the box itself, while isVisible would also
    // depend on whether the dialog is on screen.
    const bool savingLogin = !chkSavePassword->isHidden() && chkSavePassword->isChecked();
    if (savingLogin) {
        if (const QString refusal = MissingCredentialMessage(user, password); !refusal.isEmpty()) {
            ShowMessage(this, refusal);
            return;
        }
    }
    // The definition is saved under its new name, with the original name passed along. Then the
    // login is saved or removed under the new name, and after a rename the old name's login is
    // removed too; renaming "sales" to "sales2" leaves no login under "sales".
    try {
        SaveUserDsn(d, m_originalName);
        if (savingLogin) SaveCredentials(d.name, user, password);
        else DeleteSavedCredentials(d.name);
        if (!m_originalName.isEmpty() && m_originalName != d.name) DeleteSavedCredentials(m_originalName);
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    accept();
}

// listedNames supplies the other names a DSN may not take; changed is called after the user DSNs
// change. Either may be empty.
OdbcDataSourcesDialog::OdbcDataSourcesDialog(std::function<QStringList()> listedNames, std::function<void()> changed,
                                             QWidget *parent)
    : QDialog(parent), m_listedNames(std::move(listedNames)), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("frmOdbcDataSources"));
    setWindowTitle(QStringLiteral("ODBC Data Sources"));
    setModal(true);
    lstUserDSNs = new QListWidget(this);
    lstUserDSNs->setObjectName(QStringLiteral("lstUserDSNs"));
    QLabel *caption = buddyLabel(this, QStringLiteral("&User data sources:"), lstUserDSNs);
    cmdAddDSN = namedButton(this, "cmdAddDSN", QStringLiteral("&Add New..."));
    cmdEditDSN = namedButton(this, "cmdEditDSN", QStringLiteral("&Edit..."));
    cmdRemoveDSN = namedButton(this, "cmdRemoveDSN", QStringLiteral("&Remove"));
    cmdTestDSN = namedButton(this, "cmdTestDSN", QStringLiteral("&Test"));
    cmdClose = namedButton(this, "cmdClose", QStringLiteral("&Close"));
    lblTestResult = statusLabel(this, "lblTestResult");

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {cmdAddDSN, cmdEditDSN, cmdRemoveDSN, cmdTestDSN}) side->addWidget(b);
    side->addStretch(1);
    side->addWidget(cmdClose);
    auto *body = new QHBoxLayout;
    body->addWidget(lstUserDSNs, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(body, 1);
    layout->addWidget(lblTestResult);
    resize(520, 320);

    // An empty name opens the edit dialog as a new data source.
    connect(cmdAddDSN, &QPushButton::clicked, this, [this] { edit(QString()); });
    connect(cmdEditDSN, &QPushButton::clicked, this, [this] {
        if (selectedName().isEmpty()) ShowMessage(this, QStringLiteral("Select a Data Source first"));
        else edit(selectedName());
    });
    connect(lstUserDSNs, &QListWidget::itemActivated, this, [this] { edit(selectedName()); });
    connect(cmdRemoveDSN, &QPushButton::clicked, this, &OdbcDataSourcesDialog::removeSelected);
    connect(cmdTestDSN, &QPushButton::clicked, this, &OdbcDataSourcesDialog::testSelected);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    refill();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

// The selection is kept by name across the rebuild. Each item shows "name  (driver)" when a driver
// is recorded, while the bare name is stored under UserRole and used as the key. If the kept name
// is gone, the first row is selected.
void OdbcDataSourcesDialog::refill()
{
    const QString keep = selectedName();
    lstUserDSNs->clear();
    for (const QString &name : UserDsnNames()) {
        const auto d = ReadUserDsn(name);
        auto *item = new QListWidgetItem(d && !d->driver.isEmpty() ? name + QStringLiteral("  (") + d->driver + u')' : name,
                                         lstUserDSNs);
        item->setData(Qt::UserRole, name);
        if (name == keep) lstUserDSNs->setCurrentItem(item);
    }
    if (!lstUserDSNs->currentItem() && lstUserDSNs->count() > 0) lstUserDSNs->setCurrentRow(0);
}

QString OdbcDataSourcesDialog::selectedName() const
{
    const QListWidgetItem *item = lstUserDSNs->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The taken names are the caller's listed names plus every user DSN, the one being edited
// included. After an accepted edit, the row of the saved name is selected, which may be a new name
// after a rename.
void OdbcDataSourcesDialog::edit(const QString &name)
{
    QStringList taken = m_listedNames ? m_listedNames() : QStringList();
    taken += UserDsnNames();
    EditOdbcDataSourceDialog dialog(name, taken, this);
    if (ExecDialog(dialog) != QDialog::Accepted) return;
    refill();
    for (int i = 0; i < lstUserDSNs->count(); ++i)
        if (lstUserDSNs->item(i)->data(Qt::UserRole).toString() == dialog.definition().name)
            lstUserDSNs->setCurrentRow(i);
    if (m_changed) m_changed();
}

void OdbcDataSourcesDialog::removeSelected()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        ShowMessage(this, QStringLiteral("Select a Data Source first"));
        return;
    }
    // Nothing is removed unless the user confirms.
    if (!AskUser(QStringLiteral("Remove the data source %1 from your odbc.ini?").arg(name))) return;
    try {
        RemoveUserDsn(name);
        DeleteSavedCredentials(name);
    } catch (const db::Error &e) {
        // Even after a reported error the list is rebuilt and changed runs, since RemoveUserDsn
        // may already have succeeded before the login deletion threw.
        TrapDbError(e);
    }
    refill();
    if (m_changed) m_changed();
}

void OdbcDataSourcesDialog::testSelected()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        ShowMessage(this, QStringLiteral("Select a Data Source first"));
        return;
    }
    // A name whose entry can no longer be read ends the test silently.
    std::optional<DsnDefinition> d = ReadUserDsn(name);
    if (!d) return;
    QString password;
    try {
        // A saved login replaces the entry's user and supplies the password; without one the test
        // runs with an empty password.
        if (const auto saved = ReadSavedCredentials(name)) {
            d->user = saved->user;
            password = saved->password;
        }
    } catch (const db::Error &) {
        // Unreadable saved logins test as none.
    }
    // The test blocks the GUI thread until the driver answers, so only the wait cursor shows that
    // it is busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString result = shownResult(TestDsnConnection(*d, password));
    QApplication::restoreOverrideCursor();
    lblTestResult->setText(name + QStringLiteral(": ") + result);
}

} // namespace dv
