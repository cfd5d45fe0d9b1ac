// Support > Quick Tips: two hints on using the program.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

class frmQuickTips : public QDialog {
    Q_OBJECT
public:
    explicit frmQuickTips(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLabel *lblThankYou = nullptr;
    QPushButton *cmdClose = nullptr;
};

} // namespace dv
