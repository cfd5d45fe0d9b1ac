// Saved query sets in the internal store (tables Queries and ColumnInfo): save a history under a
// description, list the sets, load one whole, delete one. Every statement binds its values.
#pragma once

#include "main/workbench/QueryHistory.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace dv {
class InternalDb;
}

namespace dv::wb {

inline const QString kDescriptionAlreadyOnFile = QStringLiteral("Description Already On File");
inline const QString kSelectAQueryFirst = QStringLiteral("Please select a Query first");
inline constexpr int kMaxDescriptionLength = 50;
// "Delete Queries For: " + description + "?"
QString DeleteSetQuestion(const QString &description);

struct SavedSet {
    QString queryDate;     // as stored
    QString description;
    bool operator==(const SavedSet &) const = default;
};
enum class SavedSetOrder { DateDescending, Description };

// After deleting the item at `index` and refilling: the index to select (the last item when the
// list became shorter; -1 when it is empty).
int IndexAfterDelete(int index, int newCount);

class SavedQueries {
public:
    using StoreOpener = std::function<std::unique_ptr<InternalDb>()>;
    // Without an opener the store is InternalDb::open() (Dorvane.mdb in the data directory).
    explicit SavedQueries(StoreOpener opener = {});

    // All throw db::Error on store failures.
    bool exists(const QString &description) const;
    // Writes entries 1..highest of the history under the description, all with the one save
    // time. False (nothing written) when the description is already on file. `progress` (when
    // given) hears each query number written.
    bool save(const QString &description, const QueryHistory &history, const QDateTime &when,
              const std::function<void(int)> &progress = {}) const;
    QList<SavedSet> sets(SavedSetOrder order) const;
    // The whole set, keyed by query number; texts come back whole.
    QMap<int, HistoryEntry> load(const QString &description) const;
    void remove(const QString &description) const;

private:
    std::unique_ptr<InternalDb> openStore() const;
    StoreOpener m_opener;
};

} // namespace dv::wb
