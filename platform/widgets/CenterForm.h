// Centres a window on its screen: Top = (screen height - window height) / 2,
// Left = (screen width - window width) / 2.
#pragma once

class QWidget;

namespace dv::widgets {

void CenterForm(QWidget *form);

} // namespace dv::widgets
