// The texts of a list's items, in list order: all of them, the selected ones or the ticked ones.
#pragma once

#include <QListWidget>
#include <QStringList>

namespace dv::widgets {

enum class ListItems { All, Selected, Checked };

inline QStringList ListTexts(const QListWidget *list, ListItems which = ListItems::All)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if ((which == ListItems::Selected && !item->isSelected()) ||
            (which == ListItems::Checked && item->checkState() != Qt::Checked))
            continue;
        out << item->text();
    }
    return out;
}

} // namespace dv::widgets
