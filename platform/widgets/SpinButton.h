// A spin button: an up and a down arrow and nothing else, for stepping through numbers
// kept elsewhere (the query history).
#pragma once

#include <QWidget>

class QToolButton;

namespace dv {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

signals:
    void spinUp();
    void spinDown();

private:
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace dv
