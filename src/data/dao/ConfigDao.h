#pragma once
// The data access object of a configuration table: Map copies every column of a row into a new record;
// GetAll reads the whole table, in table order, into new records on every call. No cache, no filter.

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/entities/Records.h"
#include "data/orm/SQLiteConnection.h"

#include <memory>
#include <vector>

namespace kvx {

template <tavro::IDataAccessObject Row>
class ConfigDao {
public:
    using Record = typename RecordMapping<Row>::Record;

    ConfigDao() = delete;

    static std::shared_ptr<Record> Map(const Row& row) {
        auto record = std::make_shared<Record>();
        CopyRecord(row, *record);
        return record;
    }

    static std::vector<std::shared_ptr<Record>> GetAll() {
        auto rows = tavro::IDataAccessObjectExtensionMethods::RequireConnection()->template Table<Row>();
        std::vector<std::shared_ptr<Record>> records;
        records.reserve(rows.size());
        for (auto& row : rows) {
            // Each row is read for this call only, so its texts move into the record.
            auto record = std::make_shared<Record>();
            MoveRecord(*row, *record);
            records.push_back(std::move(record));
        }
        return records;
    }
};

}  // namespace kvx
