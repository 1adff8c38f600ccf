#pragma once
// An owning, type-erased reference to one row object and its table descriptor. Two references are the same
// row when they point at the same object (rows have no equality of their own). Its text form is the row's
// full class name, e.g. "KVX.Models.DB.UserData".

#include "data/orm/SQLiteConnection.h"
#include "data/orm/TableDesc.h"

#include <memory>
#include <string>

namespace tavro {

struct RowRef {
    std::shared_ptr<void> Row;
    const TableDesc* Table = nullptr;

    RowRef() = default;
    template <IDataAccessObject R>
    RowRef(std::shared_ptr<R> row) : Row(std::move(row)), Table(&R::Table()) {}  // NOLINT: implicit by design

    const void* Identity() const { return Row.get(); }
    const std::string& ToString() const { return Table->TypeName(); }
    explicit operator bool() const { return Row != nullptr; }
};

}  // namespace tavro
