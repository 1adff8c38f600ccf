#pragma once
// The data access object of a progress table. It keeps row objects in a static cache, so the same entity
// always maps into the same row object; repeated saves before a commit are then one update.
//
// - Map(entity) copies every column of the entity into its cached row object (or, keyed and not cached, into
//   a new row object that is not cached); Map(row) makes a new entity.
// - GetAll reads the whole table, replaces the cache from it and answers new entities.
// - Create refuses (error log, nothing written) an entity whose key is already cached; otherwise it writes
//   the row at once (IDataAccessObjectExtensionMethods::Create), caches it and copies the row's key (for an
//   autoincrement key the one the database gave) into the entity.
// - Save marks the row dirty for the next commit; Remove marks it deleted.
//
// The caches are static and live as long as the process (a game reset keeps them; the next GetAll replaces
// them). Row objects are shared: the unit of work keeps the ones it holds alive after the cache moves on.

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/entities/PlayerColumns.h"
#include "data/orm/SQLiteConnection.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kvx {

// One row object per key (tables of several rows).
template <class Row>
class KeyedCache {
public:
    // The cached row of `key`, or none (the caller then makes one that is not cached).
    static std::shared_ptr<Row> RowFor(std::int64_t key) {
        auto it = rows_.find(key);
        return it == rows_.end() ? nullptr : it->second;
    }
    static bool Contains(std::int64_t key) { return rows_.count(key) != 0; }
    static void Rebuild(const std::vector<std::shared_ptr<Row>>& rows) {
        rows_.clear();
        for (const auto& row : rows) rows_[Row::Table().KeyOf(row.get())] = row;
    }
    static void Add(const std::shared_ptr<Row>& row) { rows_.emplace(Row::Table().KeyOf(row.get()), row); }
    static void Reset() { rows_.clear(); }

private:
    static inline std::unordered_map<std::int64_t, std::shared_ptr<Row>> rows_;
};

// The one row object of a one-row table.
template <class Row>
class SingleCache {
public:
    // The cached row, made on first use.
    static std::shared_ptr<Row> RowFor(std::int64_t) {
        if (!row_) row_ = std::make_shared<Row>();
        return row_;
    }
    static bool Contains(std::int64_t key) { return row_ && Row::Table().KeyOf(row_.get()) == key; }
    static void Rebuild(const std::vector<std::shared_ptr<Row>>& rows) { row_ = rows.empty() ? nullptr : rows.front(); }
    static void Add(const std::shared_ptr<Row>& row) { row_ = row; }
    static void Reset() { row_.reset(); }

private:
    static inline std::shared_ptr<Row> row_;
};

template <tavro::IDataAccessObject Row, template <class> class Cache>
class PlayerDao {
public:
    using Entity = typename EntityMapping<Row>::Entity;
    using RowCache = Cache<Row>;

    PlayerDao() = delete;

    static std::shared_ptr<Row> Map(const Entity& entity) {
        auto row = RowCache::RowFor(EntityKey<Row>(entity));
        if (!row) row = std::make_shared<Row>();
        CopyToRow(entity, *row);
        return row;
    }

    static std::shared_ptr<Entity> Map(const Row& row) {
        auto entity = std::make_shared<Entity>();
        CopyFromRow(row, *entity);
        return entity;
    }

    static std::vector<std::shared_ptr<Entity>> GetAll() {
        auto rows = tavro::IDataAccessObjectExtensionMethods::RequireConnection()->template Table<Row>();
        RowCache::Rebuild(rows);
        std::vector<std::shared_ptr<Entity>> entities;
        entities.reserve(rows.size());
        for (const auto& row : rows) entities.push_back(Map(*row));
        return entities;
    }

    // False (and an error log) when the entity's key is already cached: nothing is written then.
    static bool Create(Entity& entity) {
        const tavro::TableDesc& table = Row::Table();
        const std::int64_t key = EntityKey<Row>(entity);
        const bool keyGiven = !table.Key().IsAutoIncrement() || key != 0;
        if (keyGiven && RowCache::Contains(key)) {
            engine::Log::Error("{}Dao.Create: {} {} already exists", table.ClassName(), table.Key().Property, key);
            return false;
        }
        auto row = Map(entity);
        tavro::IDataAccessObjectExtensionMethods::Create(row);
        // An autoincrement key still 0 was not written (no connection yet); it is cached once it has a key.
        if (!table.Key().IsAutoIncrement() || table.KeyOf(row.get()) != 0) RowCache::Add(row);
        SetEntityKey<Row>(entity, table.KeyOf(row.get()));
        return true;
    }

    static void Save(const Entity& entity) { tavro::IDataAccessObjectExtensionMethods::Save(Map(entity)); }
    static void Remove(const Entity& entity) { tavro::IDataAccessObjectExtensionMethods::Remove(Map(entity)); }

    static void ResetCache() { RowCache::Reset(); }
};

}  // namespace kvx
